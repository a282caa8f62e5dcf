// LevelComplete: the level-complete screen of the Sniper mode (unlock counter "LEVEL_Sniper",
// description for 6 seconds of game time).
#pragma once
#include "game/flow/level_complete_screen.h"

class LevelComplete final : public LevelCompleteScreen {
    SAURHUNT_COMPONENT(LevelComplete)
protected:
    const std::string& UnlockCounterKey() const override;
    float DescriptionSeconds() const override { return 6.0f; }
};
