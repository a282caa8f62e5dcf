/*
 * Supplies the key under which the shared screen counts unlocked Sniper levels.
 */
#include "game/flow/level_complete.h"

#include "game/core/app_constants.h"

SAURHUNT_REFLECT(LevelComplete) {
    t.Base<LevelCompleteScreen>();
}

const std::string& LevelComplete::UnlockCounterKey() const {
    return AppConstants::LEVEL_Sniper;
}
