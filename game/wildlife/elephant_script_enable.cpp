/*
 * Ties the shared activator to ElephantScript by handing it that class's static turn counter and
 * looking the behaviour up on its own object.
 */
#include "game/wildlife/elephant_script_enable.h"

#include "game/wildlife/elephant_script.h"

SAURHUNT_REFLECT(ElephantScriptEnable) {
    ReflectActivator(t);
}

ElephantScriptEnable::ElephantScriptEnable() : AnimalActivator(false, ElephantScript::rotationCounter) {}

engine::Component* ElephantScriptEnable::Behaviour() const {
    return GetComponent<ElephantScript>();
}
