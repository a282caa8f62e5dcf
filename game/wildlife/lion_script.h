// LionScript: the lion.
//
// The behaviour is AnimalBehaviour's; this class gives it its row of AnimalTraits and keeps
// the class's own two shared values, which every enabled animal of the class reads and
// writes and which every animal's start resets.
#pragma once
#include "game/wildlife/animal_behaviour.h"

class LionScript final : public AnimalBehaviour {
    SAURHUNT_COMPONENT(LionScript)
public:
    LionScript();

    static inline int rotationCounter = 0;
    static inline bool run = false;
};
