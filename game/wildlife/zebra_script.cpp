/*
 * Hands AnimalBehaviour the zebra's traits and the class's two static values.
 */
#include "game/wildlife/zebra_script.h"

SAURHUNT_REFLECT(ZebraScript) {
    ReflectAnimal(t, AnimalTraits::Zebra());
}

ZebraScript::ZebraScript() : AnimalBehaviour(AnimalTraits::Zebra(), run, rotationCounter) {}
