/*
 * Registers dilo_cs for reflection and hands its species table to the controller.
 */
#include "game/dino/dilo_cs.h"

SAURHUNT_REFLECT(dilo_cs) {
    ReflectSpecies(t, DinoSpecies::Find("dilo_cs"));
}

dilo_cs::dilo_cs() : DinoController(DinoSpecies::Dilo(), PlayerEatingAnimal, attacking, animalIsRunning) {}
