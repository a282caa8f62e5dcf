#include "game/dino/comp_cs.h"

SAURHUNT_REFLECT(comp_cs) {
    ReflectSpecies(t, DinoSpecies::Comp());
}

comp_cs::comp_cs() : DinoController(DinoSpecies::Comp(), PlayerEatingAnimal, attacking, animalIsRunning) {}
