/*
 * Hands AnimalBehaviour the rhinoceros's traits and the class's two static values.
 */
#include "game/wildlife/rhinoceros_script.h"

SAURHUNT_REFLECT(RhinocerosScript) {
    ReflectAnimal(t, AnimalTraits::Rhinoceros());
}

RhinocerosScript::RhinocerosScript() : AnimalBehaviour(AnimalTraits::Rhinoceros(), run, rotationCounter) {}
