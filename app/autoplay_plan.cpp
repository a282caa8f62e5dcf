/*
 * Parses the command line's dinosaur list and level range into the plan, and prints both back in
 * the same notation. Each setter checks its whole input before it assigns, so a returned message
 * means the former plan still stands.
 */
#include "app/autoplay_plan.h"

#include <charconv>

namespace saurhunt {
namespace {

constexpr const char* kNames[] = {"dilo_cs", "comp_cs", "rex_cs"};
constexpr int kLevels = 10;

// std::from_chars skips no spaces and stops at the first character that is no digit, so the end
// check refuses "3x"; empty text fails through `ec`.
std::optional<int> Level(const std::string& text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > kLevels) return std::nullopt;
    return n;
}

}  // namespace

const char* AutoplayPlan::DinoName(int dino) {
    return dino >= 1 && dino <= 3 ? kNames[dino - 1] : "?";
}

std::optional<std::string> AutoplayPlan::SetDinos(const std::string& list) {
    const std::string usage =
        "--autoplay-dino takes dilo_cs, comp_cs or rex_cs, several joined by commas, or all; got \"" + list +
        "\"";
    if (list == "all") {
        dinos = {1, 2, 3};
        return std::nullopt;
    }
    std::vector<int> chosen;
    size_t from = 0;
    // `<=` gives an empty last name its own pass: "dilo_cs," leaves `from` at 8, the size, and the
    // empty name is refused.
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        int dino = 0;
        for (int d = 1; d <= 3; ++d)
            if (name == kNames[d - 1]) dino = d;
        if (dino == 0) return usage;
        // Order and repeats are kept: "rex_cs,dilo_cs,rex_cs" gives {3, 1, 3}.
        chosen.push_back(dino);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    dinos = chosen;
    return std::nullopt;
}

std::optional<std::string> AutoplayPlan::SetLevels(const std::string& range) {
    const std::string usage =
        "--autoplay-levels takes a level from 1 to 10 or a range such as 1-10 (first to last), got \"" +
        range + "\"";
    size_t dash = range.find('-');
    std::optional<int> first = Level(range.substr(0, dash));
    // "3" has no dash and becomes 3 to 3; "2-5" splits into 2 and 5; "-4" leaves the first half
    // empty and is refused.
    std::optional<int> last = dash == std::string::npos ? first : Level(range.substr(dash + 1));
    if (!first || !last || *last < *first) return usage;
    firstLevel = *first;
    lastLevel = *last;
    return std::nullopt;
}

std::string AutoplayPlan::DinosText() const {
    std::string text;
    for (int d : dinos) text += (text.empty() ? "" : ",") + std::string(DinoName(d));
    return text;
}

std::string AutoplayPlan::LevelsText() const {
    return std::to_string(firstLevel) + "-" + std::to_string(lastLevel);
}

}  // namespace saurhunt
