/*
 * Formats what the bot recorded: Line writes one level as text, and ToJson gathers the plan, the
 * outcome and the levels in the order played, each entry carrying that same line.
 */
#include "app/autoplay_report.h"

#include <cstdio>

namespace saurhunt {

std::string AutoplayReport::Line(const AutoplayLevel& l) {
    // snprintf cuts a longer text at 199 characters, keeping the last byte for the terminator.
    char text[200];
    std::snprintf(text, sizeof text,
                  "autoplay: level %d %s %s, %.2f s left, %d/%d prey eaten, health %.2f, %d coins", l.level,
                  AutoplayPlan::DinoName(l.dino), l.won ? "won" : "lost", l.timeLeft, l.preyEaten, l.quota,
                  l.health, l.coins);
    return text;
}

nlohmann::json AutoplayReport::ToJson(const AutoplayPlan& plan) const {
    // An explicit array, so that a run that ended no level dumps [] rather than null.
    nlohmann::json levels = nlohmann::json::array();
    for (const AutoplayLevel& l : levels_)
        levels.push_back({{"level", l.level},
                          {"dino", AutoplayPlan::DinoName(l.dino)},
                          {"result", l.won ? "won" : "lost"},
                          {"timeLeft", l.timeLeft},
                          {"preyEaten", l.preyEaten},
                          {"quota", l.quota},
                          {"health", l.health},
                          {"coins", l.coins},
                          {"line", Line(l)}});
    nlohmann::json out = {{"dinos", plan.DinosText()},
                          {"levels", plan.LevelsText()},
                          {"finished", finished_},
                          {"played", levels}};
    // The key is present only when Fail gave a reason, so readers must test for it.
    if (!failure_.empty()) out["failure"] = failure_;
    return out;
}

}  // namespace saurhunt
