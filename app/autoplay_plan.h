// What the autoplay bot is asked to play: which dinosaurs, in which order, and which levels
// with each. Read from the command line (--autoplay, --autoplay-dino, --autoplay-levels) and
// kept in a recording's header, so that a replay runs the same bot again.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace saurhunt {

struct AutoplayPlan {
    bool on = false;
    // Dinosaur numbers as the shop counts them: 1 dilo_cs, 2 comp_cs, 3 rex_cs.
    std::vector<int> dinos{1, 2, 3};
    int firstLevel = 1;
    int lastLevel = 10;

    // "dilo_cs" for 1 and so on; "?" for a number that names no dinosaur.
    static const char* DinoName(int dino);
    // Fills `dinos` from "dilo_cs", "comp_cs,rex_cs" or "all"; a message when it cannot.
    std::optional<std::string> SetDinos(const std::string& list);
    // Fills the level range from "3" or "1-10"; a message when it cannot.
    std::optional<std::string> SetLevels(const std::string& range);
    // "dilo_cs,comp_cs" and "1-10", the forms the two setters read.
    std::string DinosText() const;
    std::string LevelsText() const;
};

}  // namespace saurhunt
