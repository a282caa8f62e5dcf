// How the local test network behaves: fill rate, delays, how long shows run and how they
// end, and per-unit rules. Read from one JSON file (see docs/FORMATS.md, "Ad settings").
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace engine {

enum class TestLoadOutcome { Fill, NoFill, NetworkError, InvalidId, Timeout };
// How a show ends: watched to its end, skipped, failing to start, or left to the player's
// skip and close buttons.
enum class TestShowOutcome { Complete, Skip, Fail, Wait };

const char* NameOf(TestLoadOutcome outcome);
const char* NameOf(TestShowOutcome outcome);
std::optional<TestLoadOutcome> ParseLoadOutcome(const std::string& word);
std::optional<TestShowOutcome> ParseShowOutcome(const std::string& word);

struct TestAdSettings {
    // Chance that a load fills (0..1), drawn from the network's own seeded generator.
    double fillRate = 1.0;
    // Seconds (real time) from a request to its result: loadSeconds + up to loadJitterSeconds.
    double loadSeconds = 1.0;
    double loadJitterSeconds = 0.5;
    double initSeconds = 0.5;
    // A load that times out reports after this long.
    double timeoutSeconds = 8.0;
    // How long a full-screen ad runs before it has been seen to its end.
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
    // A video may be skipped this long after it started (negative: never).
    double skipAfterSeconds = 5.0;
    // How shows end in runs without a window, when no rule or script says otherwise; in a
    // window the player's buttons end them.
    TestShowOutcome headlessOutcome = TestShowOutcome::Complete;
    // Vendra Ads placement ids the network knows (empty: every id is known).
    std::vector<std::string> vendraPlacements;
    // Of those, the rewarded videos (they run rewardedSeconds and close only once ended).
    std::vector<std::string> vendraRewardedPlacements;
    // Per unit or placement id: fixed load and show outcomes.
    std::map<std::string, TestLoadOutcome> loadRules;
    std::map<std::string, TestShowOutcome> showRules;
};

// Reads the settings; throws DataError naming the file and the field on a bad value.
TestAdSettings ParseTestAdSettings(const Json& data, const std::string& file);
// Reads an assets path, or an absolute file path.
TestAdSettings LoadTestAdSettings(const std::string& path);

}  // namespace engine
