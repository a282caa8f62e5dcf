// ZebraScript: the zebra; logs its class's turn counter every frame while running.
//
// The behaviour is AnimalBehaviour's; this class gives it its row of AnimalTraits and keeps
// the class's own two shared values, which every enabled animal of the class reads and
// writes and which every animal's start resets.
#pragma once
#include "game/wildlife/animal_behaviour.h"

class ZebraScript final : public AnimalBehaviour {
    SAURHUNT_COMPONENT(ZebraScript)
public:
    ZebraScript();

    static inline int rotationCounter = 0;
    static inline bool run = false;
};
