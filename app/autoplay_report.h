// AutoplayReport: what the autoplay bot saw at the end of each level it played, as one
// summary line a level (printed as it happens) and as the "autoplay" section of the dump.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay_plan.h"

namespace saurhunt {

struct AutoplayLevel {
    int level = 0;
    int dino = 0;
    bool won = false;
    float timeLeft = 0;  // the level clock when the level ended, seconds
    int preyEaten = 0;
    int quota = 0;
    float health = 0;  // the dinosaur's health bar at the end, 0..1
    int coins = 0;     // the coin balance after the level
};

class AutoplayReport {
public:
    void Add(const AutoplayLevel& level) { levels_.push_back(level); }
    // The run stopped before the plan was done, and why.
    void Fail(const std::string& why) { failure_ = why; }
    void Finish() { finished_ = true; }

    bool finished() const { return finished_; }
    const std::string& failure() const { return failure_; }
    const std::vector<AutoplayLevel>& levels() const { return levels_; }

    // "autoplay: level 3 comp_cs won, 412.35 s left, 3/3 prey eaten, health 0.82, 1300 coins"
    static std::string Line(const AutoplayLevel& level);
    nlohmann::json ToJson(const AutoplayPlan& plan) const;

private:
    std::vector<AutoplayLevel> levels_;
    std::string failure_;
    bool finished_ = false;
};

}  // namespace saurhunt
