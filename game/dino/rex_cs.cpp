/*
 * Binds the rex species to the shared controller: reflection uses Find(), which gives null for an
 * unreadable table, while construction uses Rex(), which throws.
 */
#include "game/dino/rex_cs.h"

SAURHUNT_REFLECT(rex_cs) {
    ReflectSpecies(t, DinoSpecies::Find("rex_cs"));
}

rex_cs::rex_cs() : DinoController(DinoSpecies::Rex(), PlayerEatingAnimal, attacking, animalIsRunning) {}
