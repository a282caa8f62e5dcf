/*
 * Hands AnimalBehaviour the lion's traits and the class's two static values.
 */
#include "game/wildlife/lion_script.h"

SAURHUNT_REFLECT(LionScript) {
    ReflectAnimal(t, AnimalTraits::Lion());
}

LionScript::LionScript() : AnimalBehaviour(AnimalTraits::Lion(), run, rotationCounter) {}
