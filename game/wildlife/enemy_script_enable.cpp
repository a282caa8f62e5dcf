/*
 * Ties the shared activator to EnemyScript by handing it that class's static turn counter and
 * looking the behaviour up on its own object.
 */
#include "game/wildlife/enemy_script_enable.h"

#include "game/wildlife/enemy_script.h"

SAURHUNT_REFLECT(EnemyScriptEnable) {
    ReflectActivator(t);
}

EnemyScriptEnable::EnemyScriptEnable() : AnimalActivator(true, EnemyScript::rotationCounter) {}

engine::Component* EnemyScriptEnable::Behaviour() const {
    return GetComponent<EnemyScript>();
}
