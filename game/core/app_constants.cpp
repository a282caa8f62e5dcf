/*
 * Builds numbered keys and maps booleans onto the ints in PlayerPrefs; SetBool hands the store's
 * own result back to its caller.
 */
#include "game/core/app_constants.h"

#include "platform/prefs/player_prefs.h"

std::string AppConstants::Numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

bool AppConstants::GetBool(std::string_view key) {
    return engine::PlayerPrefs::GetInt(key) == 1;
}

bool AppConstants::SetBool(std::string_view key, bool value) {
    return engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
