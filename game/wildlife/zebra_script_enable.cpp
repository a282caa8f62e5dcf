/*
 * Gives AnimalActivator the turn counter shared by all ZebraScripts and looks up the ZebraScript
 * it controls.
 */
#include "game/wildlife/zebra_script_enable.h"

#include "game/wildlife/zebra_script.h"

SAURHUNT_REFLECT(ZebraScriptEnable) {
    ReflectActivator(t);
}

ZebraScriptEnable::ZebraScriptEnable() : AnimalActivator(false, ZebraScript::rotationCounter) {}

engine::Component* ZebraScriptEnable::Behaviour() const {
    return GetComponent<ZebraScript>();
}
