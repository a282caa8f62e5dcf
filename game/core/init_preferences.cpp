/*
 * Prepares the saved progress in PlayerPrefs, using two stored markers to decide which passes
 * still have to run. A fresh store goes through both passes in one start; a store with both
 * markers set only has its health value rewritten.
 */
#include "game/core/init_preferences.h"

#include <string>

#include "game/core/app_constants.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"

using engine::PlayerPrefs;

SAURHUNT_REFLECT(InitPreferences) {}

namespace {

constexpr int kLevelCount = 10;
constexpr int kGunCount = 5;

// A first-run default goes only where nothing is stored yet: on a true first run every key
// is absent, and on a store with a damaged marker the player's progress stays.
void Default(const std::string& key, int value) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
}

// Dinosaur 1 starts owned and 2 to 5 not owned, for whichever prefix is passed.
void DefaultOwnership(const std::string& prefix) {
    for (int n = 1; n <= kGunCount; ++n) Default(AppConstants::Numbered(prefix, n), n == 1 ? 1 : 0);
}

// Normalises a flag to 0 or 1: a stored 2 reads as false and becomes 0, and an absent key is
// created as 0.
void WriteBackBool(const std::string& key) {
    AppConstants::SetBool(key, AppConstants::GetBool(key));
}
// Keeps a stored int as it is and creates an absent key with 0.
void WriteBackInt(const std::string& key) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key));
}

}  // namespace

void InitPreferences::Start() {
    Initialise();
}

void InitPreferences::Initialise() {
    PlayerPrefs::SetInt(AppConstants::GamePlayHealth, 3);
    // Must come before the upgrade pass. That pass creates absent keys as 0, and Default would
    // then skip them, leaving LEVEL_Sniper at 0 instead of 1 and dinosaur 1 not owned.
    if (!AppConstants::GetBool(AppConstants::IS_FIRST_TIME)) WriteFirstRunDefaults();
    PlayerPrefs::SetInt(AppConstants::GamePlayHealth, 3);
    if (AppConstants::GetBool(AppConstants::IS_UPDATED_1_4)) return;
    RunUpgradePass();
}

void InitPreferences::WriteFirstRunDefaults() {
    AppConstants::SetBool(AppConstants::IS_FIRST_TIME, true);
    DefaultOwnership(AppConstants::IS_LOCKED_GUN);
    DefaultOwnership(AppConstants::ASSAULT_IS_LOCKED_GUN);
    Default(AppConstants::INTERSTITIAL_AD, 0);
    Default(AppConstants::LEVEL_Assault, 1);
    Default(AppConstants::LEVEL_Sniper, 1);
    Default(AppConstants::SCORES, 0);
    Default(AppConstants::TOTAL_STARS, 0);
    for (int n = 1; n <= kLevelCount; ++n) {
        Default(AppConstants::Numbered(AppConstants::LEVEL_STARS, n), 0);
        Default(AppConstants::Numbered(AppConstants::LEVEL_REMAINING_TIME, n), 0);
    }
    engine::Log("Init Prefs");
}

void InitPreferences::RunUpgradePass() {
    AppConstants::SetBool(AppConstants::IS_UPDATED_1_4, true);
    for (const std::string* prefix : {&AppConstants::IS_LOCKED_GUN, &AppConstants::ASSAULT_IS_LOCKED_GUN})
        for (int n = 1; n <= kGunCount; ++n) WriteBackBool(AppConstants::Numbered(*prefix, n));
    // Unlike the progress values, this one is reset to 0 whatever was stored.
    PlayerPrefs::SetInt(AppConstants::INTERSTITIAL_AD, 0);
    for (const std::string* key : {&AppConstants::LEVEL_Sniper, &AppConstants::LEVEL_Assault,
                                   &AppConstants::SCORES, &AppConstants::TOTAL_STARS})
        WriteBackInt(*key);
    for (int n = 1; n <= kLevelCount; ++n) {
        WriteBackInt(AppConstants::Numbered(AppConstants::LEVEL_STARS, n));
        WriteBackInt(AppConstants::Numbered(AppConstants::LEVEL_REMAINING_TIME, n));
    }
    engine::Log("Update Prefs");
}
