/*
 * Registers ItsDestroyTime by name, so that a binding can destroy the whole object.
 */
#include "game/wildlife/destroy_me.h"

SAURHUNT_REFLECT(DestroyMe) {
    t.Method("ItsDestroyTime", &DestroyMe::ItsDestroyTime);
}

void DestroyMe::ItsDestroyTime() {
    engine::Destroy(gameObject());
}
