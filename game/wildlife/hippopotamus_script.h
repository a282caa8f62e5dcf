// HippopotamusScript: the hippopotamus; its box collider `col` can be made a trigger by `coil()`.
//
// The behaviour is AnimalBehaviour's; this class gives it its row of AnimalTraits and keeps
// the class's own two shared values, which every enabled animal of the class reads and
// writes and which every animal's start resets.
#pragma once
#include "game/wildlife/animal_behaviour.h"

class HippopotamusScript final : public AnimalBehaviour {
    SAURHUNT_COMPONENT(HippopotamusScript)
public:
    HippopotamusScript();

    static inline int rotationCounter = 0;
    static inline bool run = false;
};
