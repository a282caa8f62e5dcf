// EnemyScript: the generic prey animal (a deer). Unlike the named kinds it sees the player's "Dilo" collider
// with every ray, stands still while `dilo_cs.attacking` is raised, never writes `dilo_cs.animalIsRunning`,
// keeps its turn counter when it loses the player (only its activator clears it) and has no turning zones.
//
// The behaviour is AnimalBehaviour's; this class gives it its row of AnimalTraits and keeps
// the class's own two shared values, which every enabled animal of the class reads and
// writes and which every animal's start resets.
#pragma once
#include "game/wildlife/animal_behaviour.h"

class EnemyScript final : public AnimalBehaviour {
    SAURHUNT_COMPONENT(EnemyScript)
public:
    EnemyScript();

    static inline int rotationCounter = 0;
    static inline bool run = false;
};
