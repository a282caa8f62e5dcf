/*
 * Joins the shared animal behaviour to the generic traits and the class's static values.
 */
#include "game/wildlife/enemy_script.h"

SAURHUNT_REFLECT(EnemyScript) {
    ReflectAnimal(t, AnimalTraits::Generic());
}

EnemyScript::EnemyScript() : AnimalBehaviour(AnimalTraits::Generic(), run, rotationCounter) {}
