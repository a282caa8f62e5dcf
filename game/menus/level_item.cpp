/*
 * Awake turns the tile's name into a level number, and OnEnable compares it with the highest open
 * level in the player prefs, so a tile picks up new unlocks whenever its panel is shown again.
 */
#include "game/menus/level_item.h"

#include <charconv>

#include "game/core/app_constants.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"

SAURHUNT_REFLECT(LevelItem) {
    t.Field("level", &LevelItem::level);
}

void LevelItem::Awake() {
    const std::string& tileName = gameObject()->name;
    int parsed = 0;
    auto [end, error] = std::from_chars(tileName.data(), tileName.data() + tileName.size(), parsed);
    // Parsing stops at the first character that is not a digit, so the end check is what rejects
    // "3a", which would otherwise pass as 3.
    if (error != std::errc() || end != tileName.data() + tileName.size() || parsed < 1 || parsed > kLevels) {
        engine::Log(gameObject()->Path() + ": a level tile must be named by its level, 1.." +
                    std::to_string(kLevels) + ", not \"" + tileName + "\"; the tile stays locked");
        level = 0;
        return;
    }
    level = parsed;
}

void LevelItem::OnEnable() {
    engine::Transform* t = transform();
    if (t->childCount() < 2) return;
    // Level 0 needs its own test, because 0 is not above a stored value of 0 or more and the tile
    // would look open.
    const bool locked = level == 0 || level > engine::PlayerPrefs::GetInt(AppConstants::LEVEL_Sniper);
    t->GetChild(1)->gameObject()->SetActive(locked);
}
