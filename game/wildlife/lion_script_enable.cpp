/*
 * Gives AnimalActivator the turn counter shared by all LionScripts and looks up the LionScript it
 * controls.
 */
#include "game/wildlife/lion_script_enable.h"

#include "game/wildlife/lion_script.h"

SAURHUNT_REFLECT(LionScriptEnable) {
    ReflectActivator(t);
}

LionScriptEnable::LionScriptEnable() : AnimalActivator(false, LionScript::rotationCounter) {}

engine::Component* LionScriptEnable::Behaviour() const {
    return GetComponent<LionScript>();
}
