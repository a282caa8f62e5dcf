/*
 * Supplies the key that keeps the Assault unlock count apart from Sniper's.
 */
#include "game/flow/level_complete_assault.h"

#include "game/core/app_constants.h"

SAURHUNT_REFLECT(LevelCompleteAssault) {
    t.Base<LevelCompleteScreen>();
}

const std::string& LevelCompleteAssault::UnlockCounterKey() const {
    return AppConstants::LEVEL_Assault;
}
