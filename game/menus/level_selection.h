// LevelSelection: the level-selection scene's controller.
//
// For now only its class-wide signal; the scene's buttons and unlocking come with the menus.
#pragma once
#include "platform/core/world.h"

class LevelSelection : public engine::Component {
    SAURHUNT_COMPONENT(LevelSelection)
public:
    // A level was just won; the next visit to level selection unlocks the following one.
    static inline bool Complete = false;
};
