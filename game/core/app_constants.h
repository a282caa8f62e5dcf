// AppConstants: the keys of the saved progress, and the way the game stores booleans and
// numbered keys in it.
//
// Every key holds an int; an absent key reads as 0. A boolean is stored as 1 (true) or 0
// (false) and reads as true only when the stored int is exactly 1. A numbered key is its
// prefix followed directly by the number's digits: "LEVEL_STARS" + 10 is "LEVEL_STARS10".
//
// Keys the game uses besides these: "LevelNumber" (the level picked in level selection) and
// "UnlockLevel2" ... "UnlockLevel10" (see LevelNumberKey and UnlockLevelKey).
#pragma once
#include <string>
#include <string_view>

class AppConstants {
public:
    static inline const std::string IS_FIRST_TIME = "IS_FIRST_TIME";
    static inline const std::string IS_UPDATED_1_4 = "IS_UPDATED_1_4";
    static inline const std::string INTERSTITIAL_AD = "INTERSTITIAL_AD";
    static inline const std::string LEVEL_Sniper = "LEVEL_Sniper";
    static inline const std::string LEVEL_Assault = "LEVEL_Assault";
    static inline const std::string GamePlayHealth = "GamePlayHealth";
    // Dinosaur n is owned when "IS_LOCKED_GUN" + n reads true (the name speaks of locking).
    static inline const std::string IS_LOCKED_GUN = "IS_LOCKED_GUN";
    static inline const std::string IS_LOCKED_GUN1 = "IS_LOCKED_GUN1";
    static inline const std::string IS_LOCKED_GUN2 = "IS_LOCKED_GUN2";
    static inline const std::string IS_LOCKED_GUN3 = "IS_LOCKED_GUN3";
    static inline const std::string IS_LOCKED_GUN4 = "IS_LOCKED_GUN4";
    static inline const std::string IS_LOCKED_GUN5 = "IS_LOCKED_GUN5";
    // The Assault keys begin with the mixed-case word "Assault_", not the field's capitals;
    // saved files hold them that way.
    static inline const std::string ASSAULT_IS_LOCKED_GUN = "Assault_IS_LOCKED_GUN";
    static inline const std::string ASSAULT_IS_LOCKED_GUN1 = "Assault_IS_LOCKED_GUN1";
    static inline const std::string ASSAULT_IS_LOCKED_GUN2 = "Assault_IS_LOCKED_GUN2";
    static inline const std::string ASSAULT_IS_LOCKED_GUN3 = "Assault_IS_LOCKED_GUN3";
    static inline const std::string ASSAULT_IS_LOCKED_GUN4 = "Assault_IS_LOCKED_GUN4";
    static inline const std::string ASSAULT_IS_LOCKED_GUN5 = "Assault_IS_LOCKED_GUN5";
    static inline const std::string LEVEL_STARS = "LEVEL_STARS";
    static inline const std::string LEVEL_REMAINING_TIME = "LEVEL_REMAINING_TIME";
    // The coin balance.
    static inline const std::string TOTAL_STARS = "TOTAL_STARS";
    static inline const std::string SCORES = "SCORES";

    // Keys of the level-selection flow, which has no constants of its own.
    static inline const std::string LevelNumberKey = "LevelNumber";
    static inline const std::string UnlockLevelKey = "UnlockLevel";

    // A numbered key: the prefix and the decimal digits of n, no separator.
    static std::string Numbered(std::string_view prefix, int n);

    // The boolean reading of a key: true only when it holds exactly 1.
    static bool GetBool(std::string_view key);
    // Stores 1 or 0; false when the store could not keep it.
    static bool SetBool(std::string_view key, bool value);
};
