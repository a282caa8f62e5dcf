// The level has an edge: a dinosaur walking straight for two minutes of game time, in any
// direction, stays on the map and on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "platform/core/application.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Gives each case an empty folder. The process id and the case name keep parallel runs apart, and
// leftovers under the same name are removed first.
fs::path TempDir(const std::string& name) {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    auto dir = fs::path(tmp ? tmp : "/tmp") / ("map_edge_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// One route: an optional turn at the start, then straight ahead.
struct Walk {
    const char* name;
    float turn;  // Horizontal held first, for `turnFrames`
    int turnFrames;
};

class MapEdgeTest : public ::testing::TestWithParam<Walk> {};

// Where /Dilo is in each dump taken along the way (one every ten seconds).
std::vector<Json> DiloPositions(const fs::path& dir, int dumps) {
    std::vector<Json> out;
    for (int i = 1; i <= dumps; ++i) {
        // A dump that was not written makes the parse throw, which fails the test.
        auto dump = Json::parse(std::ifstream(dir / ("d" + std::to_string(i) + ".json")));
        for (const auto& o : dump["objects"])
            if (o["path"] == "/Dilo") out.push_back(o["position"]);
    }
    return out;
}

// Writes an input script, plays it headless through the runner, then reads back the position dumps
// the script asked for and checks each one against the map's bounds.
TEST_P(MapEdgeTest, WalkingStraightForTwoMinutesNeverLeavesTheMap) {
    const Walk& walk = GetParam();
    const fs::path dir = TempDir(walk.name);
    // Two minutes at 60 frames per second is 7200 frames, and 12 dumps put one every 600 frames.
    constexpr int kFrames = 120 * 60, kDumps = 12;
    std::ofstream script(dir / "walk.script");
    if (walk.turnFrames > 0) {
        script << "@0 axis Horizontal " << walk.turn << "\n";
        script << "@" << walk.turnFrames << " axis Horizontal 0\n";
    }
    // Forward starts one frame after the turn ends: with 40 turn frames the turn is released at
    // frame 40 and walking begins at 41. Without a turn it begins at frame 1.
    script << "@" << walk.turnFrames + 1 << " axis Vertical 1\n";
    // Frames count from 0, hence the minus one: the dumps fall on 599, 1199 and so on up to 7199,
    // the last frame of the run.
    for (int i = 1; i <= kDumps; ++i)
        script << "@" << i * kFrames / kDumps - 1 << " dump "
               << (dir / ("d" + std::to_string(i) + ".json")).string() << "\n";
    // Closing flushes the script to disk before the runner reads it.
    script.close();

    saurhunt::Options o;
    ASSERT_FALSE(saurhunt::ParseOptions(
                     {"--headless", "--scene", "GamePlay", "--frames", std::to_string(kFrames), "--script",
                      (dir / "walk.script").string(), "--log", (dir / "log.txt").string()},
                     o)
                     .has_value());
    // The walks can share one process, so a quit left over from an earlier run is cleared first.
    engine::Application::ResetQuit();
    ASSERT_EQ(saurhunt::Run(o), 0);

    const std::vector<Json> positions = DiloPositions(dir, kDumps);
    // Exactly one /Dilo per dump; if it were missing from one, the times in the messages below
    // would be wrong.
    ASSERT_EQ(positions.size(), static_cast<size_t>(kDumps));
    for (size_t i = 0; i < positions.size(); ++i) {
        const float x = positions[i][0], y = positions[i][1], z = positions[i][2];
        const std::string at = "after " + std::to_string((i + 1) * 10) + " s: " + positions[i].dump();
        EXPECT_LE(std::fabs(x), 200.0f) << at;
        EXPECT_LE(std::fabs(z), 200.0f) << at;
        EXPECT_GT(y, -1.0f) << at << " (fell off)";
    }
    // It got to the edge and pushed against it, rather than standing still.
    const float reach =
        std::max(std::fabs(float(positions.back()[0])), std::fabs(float(positions.back()[2])));
    // Only the final position counts, by the larger of its two horizontal distances: x 20 and z
    // -190 give 190, which passes.
    EXPECT_GT(reach, 180.0f) << positions.back().dump();
}

INSTANTIATE_TEST_SUITE_P(Walks, MapEdgeTest,
                         ::testing::Values(Walk{"Ahead", 0, 0}, Walk{"TowardsACorner", 1, 40}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
