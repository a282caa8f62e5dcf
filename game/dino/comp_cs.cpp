/*
 * Registers comp_cs for reflection and binds its species table and flags.
 */
#include "game/dino/comp_cs.h"

SAURHUNT_REFLECT(comp_cs) {
    ReflectSpecies(t, DinoSpecies::Find("comp_cs"));
}

comp_cs::comp_cs() : DinoController(DinoSpecies::Comp(), PlayerEatingAnimal, attacking, animalIsRunning) {}
