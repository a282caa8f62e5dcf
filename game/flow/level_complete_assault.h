// LevelCompleteAssault: the level-complete screen of the Assault mode (unlock counter "LEVEL_Assault",
// description for 8 seconds of game time).
#pragma once
#include "game/flow/level_complete_screen.h"

class LevelCompleteAssault final : public LevelCompleteScreen {
    SAURHUNT_COMPONENT(LevelCompleteAssault)
protected:
    const std::string& UnlockCounterKey() const override;
    float DescriptionSeconds() const override { return 8.0f; }
};
