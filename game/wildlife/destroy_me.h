// DestroyMe: removes its own scene object when asked (bound from an animation event or a
// scene binding; no code calls it).
#pragma once
#include "platform/core/world.h"

class DestroyMe final : public engine::Component {
    SAURHUNT_COMPONENT(DestroyMe)
public:
    void ItsDestroyTime();
};
