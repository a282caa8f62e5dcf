/*
 * Gives AnimalActivator the turn counter shared by all RhinocerosScripts and looks up the
 * RhinocerosScript it controls on its object.
 */
#include "game/wildlife/rhinoceros_script_enable.h"

#include "game/wildlife/rhinoceros_script.h"

SAURHUNT_REFLECT(RhinocerosScriptEnable) {
    ReflectActivator(t);
}

RhinocerosScriptEnable::RhinocerosScriptEnable()
    : AnimalActivator(false, RhinocerosScript::rotationCounter) {}

engine::Component* RhinocerosScriptEnable::Behaviour() const {
    return GetComponent<RhinocerosScript>();
}
