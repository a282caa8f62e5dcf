// AnimalTraits: how the six prey kinds differ, as one row of data each.
//
// Every prey runs the same behaviour (AnimalBehaviour); these rows say where a kind departs
// from the model member, the elephant. The rows are data: the "prey" list of
// assets/wildlife/traits.json (written by tools/gen_wildlife.py), read as records.
#pragma once
#include <string>

#include "platform/core/record.h"

struct AnimalTraits {
    std::string className;
    // Name of the player's collider that the look-out recognises.
    std::string lookoutName = "Diloa";
    // Cast all three look-out rays (each may start the run) instead of stopping at the first hit.
    bool castsEveryRay = false;
    // `Player` is found by the tag "dino" at start (else the scene sets it).
    bool findsPlayerByTag = true;
    // Has the `LookCube` field and turns in "RotateCube" zones.
    bool turnsInZones = true;
    // At 25 units and more: also clears the class's turn counter and `dilo_cs.animalIsRunning`.
    bool farClearsCounter = true;
    // Writes `dilo_cs.animalIsRunning` when a run starts.
    bool setsAnimalIsRunning = true;
    // Stands still while `dilo_cs.attacking` is raised.
    bool stopsWhilePlayerAttacks = false;
    // Writes the class's turn counter to the log every frame while running.
    bool logsCounter = false;
    // Has the box collider `col` and the `coil()` operation.
    bool hasCol = false;

    SAURHUNT_RECORD(AnimalTraits)

    // The row of each class; a class the file lacks is a data error naming the file.
    static const AnimalTraits& Of(const std::string& className);
    static const AnimalTraits& Elephant();
    static const AnimalTraits& Hippopotamus();
    static const AnimalTraits& Lion();
    static const AnimalTraits& Rhinoceros();
    static const AnimalTraits& Zebra();
    static const AnimalTraits& Generic();
};
