// GamePlayPanel: the in-level HUD where a level is won or lost.
//
// For now only its class-wide signals, shared with the player dinosaur; the panel itself
// (clock, overlays, buttons) is written with the level flow.
#pragma once
#include "platform/core/world.h"

class GamePlayPanel : public engine::Component {
    SAURHUNT_COMPONENT(GamePlayPanel)
public:
    // Prey eaten in this level; the player dinosaur adds 1 per prey eaten.
    static inline int animalsToKill = 0;
    // The level's quota has been met.
    static inline bool LevelIsComplete = false;
    // The player dinosaur has died (raised every frame while it is dead).
    static inline bool GameOver = false;
};
