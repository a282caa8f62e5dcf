/*
 * Ties the shared activator to HippopotamusScript by handing it that class's static turn counter
 * and looking the behaviour up on its own object.
 */
#include "game/wildlife/hippopotamus_script_enable.h"

#include "game/wildlife/hippopotamus_script.h"

SAURHUNT_REFLECT(HippopotamusScriptEnable) {
    ReflectActivator(t);
}

HippopotamusScriptEnable::HippopotamusScriptEnable()
    : AnimalActivator(false, HippopotamusScript::rotationCounter) {}

engine::Component* HippopotamusScriptEnable::Behaviour() const {
    return GetComponent<HippopotamusScript>();
}
