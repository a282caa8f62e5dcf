// EnemyDinoTraits: how the three enemy dinosaur classes differ, as one row of data each:
// the "enemies" list of assets/wildlife/traits.json (written by tools/gen_wildlife.py).
#pragma once
#include <string>

#include "platform/core/record.h"

struct EnemyDinoTraits {
    std::string className;
    // The names its countdown and death flag go by in data and the dump.
    std::string deadCounterName = "DeadCounter";
    std::string isDeadName = "thisIsDead";
    // The player is the object named "Diloa" (else the one tagged "dino").
    bool findsPlayerByName = false;
    // Its start step clears the class's pending player attack.
    bool resetsAttackingAtStart = false;
    // Attacks are always picked from entries 1 to 4 of `AnimNames` (else from 1 to n - 2).
    bool picksFirstFourAttacks = false;
    // Closes in from any distance beyond reach (else only below 25 units).
    bool chasesFromAnyDistance = false;
    // Has the `EnemyHealthBarShow` container.
    bool hasHealthBarShow = true;
    // Health lost per player hit.
    float damagePerHit = 0.2f;
    // Entries `AnimNames` needs at least.
    int minimumAnimNames = 3;

    SAURHUNT_RECORD(EnemyDinoTraits)

    // The row of each class; a class the file lacks is a data error naming the file.
    static const EnemyDinoTraits& Of(const std::string& className);
    static const EnemyDinoTraits& First();
    static const EnemyDinoTraits& Second();
    static const EnemyDinoTraits& Third();
};
