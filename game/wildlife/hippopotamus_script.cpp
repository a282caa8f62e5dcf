/*
 * Joins the shared animal behaviour to the hippopotamus's traits and the class's static run flag
 * and turn counter.
 */
#include "game/wildlife/hippopotamus_script.h"

SAURHUNT_REFLECT(HippopotamusScript) {
    ReflectAnimal(t, AnimalTraits::Hippopotamus());
}

HippopotamusScript::HippopotamusScript()
    : AnimalBehaviour(AnimalTraits::Hippopotamus(), run, rotationCounter) {}
