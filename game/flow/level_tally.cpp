/*
 * Formats the panel's counts as text on enable and on every update, holding no tally of its own.
 * Show gathers the values and the two static functions turn them into strings.
 */
#include "game/flow/level_tally.h"

#include <cmath>
#include <cstdio>

#include "game/flow/game_play_panel.h"

SAURHUNT_REFLECT(LevelTally) {
    t.Field("preyText", &LevelTally::preyText);
    t.Field("timeText", &LevelTally::timeText);
}

std::string LevelTally::PreyText(int eaten, int levelNumber) {
    const GamePlayPanel::LevelRow* row = GamePlayPanel::Row(levelNumber);
    if (!row) return std::to_string(eaten);
    return std::to_string(eaten) + " / " + std::to_string(row->quota);
}

// The cast is reached only for finite positive values, because converting NaN or infinity to an
// integer is undefined. Fractions are dropped: 192.9 becomes 192, shown as "03:12".
std::string LevelTally::TimeText(float seconds) {
    const long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", whole / 60, whole % 60);
    return buf;
}

// A panel shown at the end of a level is right on its first drawn frame, not one late.
void LevelTally::OnEnable() {
    Show();
}

void LevelTally::Update() {
    Show();
}

void LevelTally::Show() {
    if (engine::Text* t = preyText.Get())
        t->text = PreyText(GamePlayPanel::animalsToKill, GamePlayPanel::StoredLevelNumber());
    if (engine::Text* t = timeText.Get()) {
        const GamePlayPanel* panel = GamePlayPanel::Current();
        // Without a current panel the time reads "00:00".
        t->text = TimeText(panel ? panel->ClockSpent() : 0);
    }
}
