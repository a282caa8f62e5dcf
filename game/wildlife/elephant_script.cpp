/*
 * Joins the shared animal behaviour to the elephant's traits and the class's static values.
 */
#include "game/wildlife/elephant_script.h"

SAURHUNT_REFLECT(ElephantScript) {
    ReflectAnimal(t, AnimalTraits::Elephant());
}

ElephantScript::ElephantScript() : AnimalBehaviour(AnimalTraits::Elephant(), run, rotationCounter) {}
