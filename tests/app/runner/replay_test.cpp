// Recordings and replays: a replay of a recorded run gives its dump again, byte for byte;
// outside input in a recording (device keys, pause, screen size) drives the replay; a
// damaged recording stops with the file and line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/runner.h"
#include "platform/core/application.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path TempDir() {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    auto dir =
        fs::path(tmp ? tmp : "/tmp") / ("replay_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int RunWith(const std::vector<std::string>& args, std::string* err = nullptr) {
    saurhunt::Options o;
    auto e = saurhunt::ParseOptions(args, o);
    EXPECT_FALSE(e.has_value()) << *e;
    engine::Application::ResetQuit();
    testing::internal::CaptureStderr();
    int rc = saurhunt::Run(o);
    std::string text = testing::internal::GetCapturedStderr();
    if (err) *err = text;
    return rc;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

json Dino(const json& dump) {
    for (const json& o : dump["objects"])
        if (o["path"] == "/Dilo") return o;
    return json();
}

TEST(ReplayTest, AReplayOfARecordedRunGivesTheSameDumpByteForByte) {
    auto dir = TempDir();
    std::ofstream(dir / "walk.script")
        << "@0 prefs TOTAL_STARS 250\n@0 axis Vertical 1\n@40 key LeftShift down\n"
           "@70 tap Space\n@100 axis Horizontal -0.5\n";
    ASSERT_EQ(RunWith({"--headless", "--scene", "GamePlay", "--frames", "150", "--seed", "7", "--script",
                       (dir / "walk.script").string(), "--record", (dir / "walk.rec").string(), "--dump",
                       (dir / "run.json").string()}),
              0);
    ASSERT_EQ(RunWith({"--replay", (dir / "walk.rec").string(), "--dump", (dir / "replay.json").string()}),
              0);
    std::string run = Slurp(dir / "run.json"), replay = Slurp(dir / "replay.json");
    EXPECT_EQ(run, replay);
    EXPECT_EQ(json::parse(run)["frame"], 150);
    // One line of header, one a frame.
    std::ifstream rec(dir / "walk.rec");
    int lines = 0;
    for (std::string l; std::getline(rec, l);) ++lines;
    EXPECT_EQ(lines, 151);
}

TEST(ReplayTest, OutsideInputInTheRecordingDrivesTheReplay) {
    auto dir = TempDir();
    // The header of a run that began with 300 coins saved, then a player who holds W from
    // frame 5, loses focus at frame 60 (everything let go, the pause notification) and
    // comes back at frame 70, on a tall screen.
    std::ofstream rec(dir / "hand.rec");
    rec << R"({"saurhunt-recording":1,"scene":"GamePlay","seed":1,"screen":[720,1280],"prefs":{"TOTAL_STARS":300}})"
        << '\n';
    for (int f = 0; f < 90; ++f) {
        json line = {{"dt", 1.0 / 60}};
        if (f == 0) line["e"] = json::array({json{{"resize", {720, 1280}}}});
        if (f == 5)
            line["e"] = json::array({json{{"key", "W"}, {"down", true}, {"src", "device"}},
                                     json{{"axis", "Vertical"}, {"v", 1}, {"src", "device"}}});
        if (f == 60) line["e"] = json::array({json{{"release", true}}, json{{"pause", true}}});
        if (f == 70) line["e"] = json::array({json{{"pause", false}}});
        rec << line.dump() << '\n';
    }
    rec.close();
    ASSERT_EQ(RunWith({"--replay", (dir / "hand.rec").string(), "--dump", (dir / "a.json").string()}), 0);
    ASSERT_EQ(RunWith({"--replay", (dir / "hand.rec").string(), "--dump", (dir / "b.json").string()}), 0);
    EXPECT_EQ(Slurp(dir / "a.json"), Slurp(dir / "b.json"));

    std::string still;
    std::ofstream(dir / "still.script") << "@0 log standing\n";
    ASSERT_EQ(RunWith({"--headless", "--scene", "GamePlay", "--frames", "90", "--script",
                       (dir / "still.script").string(), "--dump", (dir / "still.json").string()}),
              0);
    json moved = json::parse(Slurp(dir / "a.json")), standing = json::parse(Slurp(dir / "still.json"));
    // The start point faces any way: the held key shows as distance from where it stood.
    const json a = Dino(moved)["position"];
    const json b = Dino(standing)["position"];
    EXPECT_GT(std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>()), 1.0f);
    EXPECT_EQ(moved["prefs"]["TOTAL_STARS"], 300);
    EXPECT_EQ(moved["frame"], 90);
    EXPECT_TRUE(moved["input"]["keys"].empty()) << "focus loss let go of W";
}

TEST(ReplayTest, ADamagedRecordingNamesTheFileAndLine) {
    auto dir = TempDir();
    std::ofstream(dir / "bad.rec")
        << R"({"saurhunt-recording":1,"scene":"GamePlay","seed":1,"screen":[1280,720],"prefs":{}})"
        << "\n{\"dt\": 0.016}\n{\"dt\": oops\n";
    std::string err;
    EXPECT_EQ(RunWith({"--replay", (dir / "bad.rec").string()}, &err), 2);
    EXPECT_NE(err.find("bad.rec:3: not a line of a recording"), std::string::npos) << err;

    std::ofstream(dir / "foreign.rec") << "{\"hello\": 1}\n";
    EXPECT_EQ(RunWith({"--replay", (dir / "foreign.rec").string()}, &err), 2);
    EXPECT_NE(err.find("foreign.rec:1: not a recording of this game"), std::string::npos) << err;
}

}  // namespace
