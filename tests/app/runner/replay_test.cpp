// Recordings and replays: a replay of a recorded run gives its dump again, byte for byte;
// outside input in a recording (device keys, pause, screen size) drives the replay; a
// damaged recording stops with the file and line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/recording.h"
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
    // One line of header, one a frame, the closing line.
    std::ifstream rec(dir / "walk.rec");
    int lines = 0;
    for (std::string l; std::getline(rec, l);) ++lines;
    EXPECT_EQ(lines, 152);
}

TEST(ReplayTest, ARunWithAssistsRecordsThemAndItsReplayPlaysWithThem) {
    auto dir = TempDir();
    ASSERT_EQ(RunWith({"--headless", "--scene", "GamePlay", "--frames", "60", "--seed", "3", "--set",
                       "longerClock=on", "--set", "aimHelp=on", "--record", (dir / "help.rec").string(),
                       "--dump", (dir / "run.json").string()}),
              0);
    std::ifstream rec(dir / "help.rec");
    std::string first;
    std::getline(rec, first);
    EXPECT_EQ(json::parse(first)["assists"], json({{"aimHelp", true}, {"longerClock", true}}));
    // The replay has no --set: the header's assists are what it plays with.
    ASSERT_EQ(RunWith({"--replay", (dir / "help.rec").string(), "--dump", (dir / "replay.json").string()}),
              0);
    const std::string run = Slurp(dir / "run.json");
    EXPECT_EQ(run, Slurp(dir / "replay.json"));
    bool longer = false;
    const json dump = json::parse(run);
    for (const json& o : dump["objects"])
        for (const json& c : o.value("components", json::array()))
            if (c.value("type", "") == "GamePlayPanel") longer = c["mapTime"].get<double>() > 700;
    EXPECT_TRUE(longer) << "the level clock did not start at 750";
    // A run without assists keeps the header it always had.
    ASSERT_EQ(RunWith({"--headless", "--scene", "GamePlay", "--frames", "2", "--record",
                       (dir / "plain.rec").string()}),
              0);
    std::ifstream plain(dir / "plain.rec");
    std::getline(plain, first);
    EXPECT_FALSE(json::parse(first).contains("assists"));
}

// The compsognathus runs with taps of the run key: a recording says the key was a toggle,
// and its replay (on a machine whose setting is hold) runs the same.
TEST(ReplayTest, ARunWithTheRunKeyAsAToggleReplaysWithIt) {
    auto dir = TempDir();
    std::ofstream(dir / "toggle.script") << "@0 set /GameManager GameManager.selectedGun 2\n"
                                            "@0 set /GameManager GameManager.gameStatus \"GAME_PLAY\"\n"
                                            "@10 key W down\n@20 tap LeftShift\n@40 tap LeftShift\n"
                                            "@60 tap LeftShift\n";
    auto state = [](const std::string& text) {
        const json dump = json::parse(text);
        for (const json& o : dump["objects"])
            if (o["path"] == "/Comp")
                for (const json& c : o.value("components", json::array()))
                    if (c.value("type", "") == "Animator") return c["parameters"]["State"].get<int>();
        return -100;
    };
    ASSERT_EQ(RunWith({"--headless", "--scene", "GamePlay", "--frames", "90", "--set", "run=toggle",
                       "--script", (dir / "toggle.script").string(), "--record",
                       (dir / "toggle.rec").string(), "--dump", (dir / "run.json").string()}),
              0);
    std::ifstream rec(dir / "toggle.rec");
    std::string first;
    std::getline(rec, first);
    EXPECT_EQ(json::parse(first)["run"], "toggle");
    const std::string run = Slurp(dir / "run.json");
    EXPECT_EQ(state(run), 4) << "three taps should leave it running";
    ASSERT_EQ(RunWith({"--replay", (dir / "toggle.rec").string(), "--dump", (dir / "replay.json").string()}),
              0);
    EXPECT_EQ(run, Slurp(dir / "replay.json"));
    // Held, the same taps only walk, and the header stays as it always was.
    ASSERT_EQ(RunWith({"--headless", "--scene", "GamePlay", "--frames", "90", "--script",
                       (dir / "toggle.script").string(), "--record", (dir / "hold.rec").string(), "--dump",
                       (dir / "hold.json").string()}),
              0);
    EXPECT_EQ(state(Slurp(dir / "hold.json")), 1);
    std::ifstream hold(dir / "hold.rec");
    std::getline(hold, first);
    EXPECT_FALSE(json::parse(first).contains("run"));
}

TEST(ReplayTest, OutsideInputInTheRecordingDrivesTheReplay) {
    auto dir = TempDir();
    // The header of a run that began with 300 coins saved, then a player who holds W from
    // frame 5, loses focus at frame 60 (everything let go, the pause notification) and
    // comes back at frame 70, on a tall screen.
    saurhunt::RecordingWriter rec;
    ASSERT_TRUE(rec.Open((dir / "hand.rec").string()));
    rec.Line(json::parse(
        R"({"saurhunt-recording":2,"scene":"GamePlay","seed":1,"screen":[720,1280],"prefs":{"TOTAL_STARS":300}})"));
    for (int f = 0; f < 90; ++f) {
        json line = {{"dt", 1.0 / 60}};
        if (f == 0) line["e"] = json::array({json{{"resize", {720, 1280}}}});
        if (f == 5)
            line["e"] = json::array({json{{"key", "W"}, {"down", true}, {"src", "device"}},
                                     json{{"axis", "Vertical"}, {"v", 1}, {"src", "device"}}});
        if (f == 60) line["e"] = json::array({json{{"release", true}}, json{{"pause", true}}});
        if (f == 70) line["e"] = json::array({json{{"pause", false}}});
        rec.Line(line);
    }
    rec.Finish(90);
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

constexpr const char* kHeader =
    R"({"saurhunt-recording":2,"scene":"GamePlay","seed":1,"screen":[1280,720],"prefs":{}})";

// Every damage stops the replay before frame 0 with the file, the line and what is wrong,
// and status 2.
TEST(ReplayTest, ADamagedRecordingNamesTheFileAndLine) {
    auto dir = TempDir();
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const std::string header = std::string(kHeader) + "\n";
    struct Case {
        std::string text, message;
    } cases[] = {
        {header + "{\"dt\": 0.016}\n{\"dt\": oops\n", ":3: not a line of a recording"},
        {"{\"hello\": 1}\n", ":1: not a recording of this game"},
        {R"({"saurhunt-recording":1,"scene":"GamePlay","seed":1,"screen":[1280,720],"prefs":{}})"
         "\n",
         ":1: a recording of version 1; this build replays version 2"},
        // Nested values once overflowed the stack.
        {header + "{\"dt\": 0.016, \"e\": [{\"pause\": " + deep + "}]}\n",
         ":2: nested deeper than 512 levels"},
        {header + "{\"dt\": 0.016}\n{\"dt\": 0.016, \"e\": [{\"resize\": " + deep + "}]}\n",
         ":3: nested deeper than 512 levels"},
        {"{\"saurhunt-recording\": 2, \"prefs\": " + deep + "}\n", ":1: nested deeper than 512 levels"},
        // Events are checked as the file is read, not when the replay reaches them.
        {header + "{\"dt\": 0.016}\n{\"dt\": 0.016, \"e\": [{\"jump\": 1}]}\n",
         ":3: event 0 is of no known kind"},
        {header + "{\"dt\": 0.016, \"e\": [{\"key\": \"Q2\", \"down\": true, \"src\": \"device\"}]}\n",
         ":2: event 0: unknown key \"Q2\""},
        {header + "{\"dt\": 0.016, \"e\": [{\"pointer\": [1, 2]}, {\"mouse\": 7, \"down\": true, \"src\": "
                  "\"device\"}]}\n",
         ":2: event 1 mouse must be a whole number from 0 to 2"},
        {header + "{\"dt\": 0.016, \"e\": [{\"resize\": [0, 720]}]}\n",
         ":2: event 0 width must be a whole number"},
        {header + "{\"dt\": 0.016, \"e\": [{\"axis\": \"Vertical\", \"v\": 1e300, \"src\": \"device\"}]}\n",
         ":2: event 0 v is too large"},
        {header + "{\"dt\": -1}\n", ":2: dt must be 0 or more"},
        {R"({"saurhunt-recording":2,"scene":"../../etc/x","seed":1,"screen":[1280,720],"prefs":{}})"
         "\n",
         ":1: the scene \"../../etc/x\" is not a scene name"},
        {R"({"saurhunt-recording":2,"scene":"GamePlay","seed":1,"screen":[1280,720],"prefs":{"A":4294967296}})"
         "\n",
         ":1: prefs \"A\" must be a whole number from -2147483648 to 2147483647"},
        {R"({"saurhunt-recording":2,"scene":"GamePlay","seed":1,"screen":[1280,720],"prefs":{},"run":"tap"})"
         "\n",
         ":1: run must be \"hold\" or \"toggle\", got \"tap\""},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "bad.rec", std::ios::binary) << c.text;
        std::string err;
        EXPECT_EQ(RunWith({"--replay", (dir / "bad.rec").string()}, &err), 2) << c.message;
        EXPECT_NE(err.find("bad.rec" + c.message), std::string::npos) << err;
    }
}

// A recording cut short (a full disk, a copy stopped half-way) or changed by hand replays
// another run than the one recorded: it is refused, naming the line.
TEST(ReplayTest, ACutOrChangedRecordingIsRefused) {
    auto dir = TempDir();
    ASSERT_EQ(RunWith({"--headless", "--scene", "GamePlay", "--frames", "20", "--record",
                       (dir / "run.rec").string()}),
              0);
    std::vector<std::string> lines;
    {
        std::ifstream in(dir / "run.rec");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 22u);
    ASSERT_NE(lines.back().find("\"frames\":20"), std::string::npos) << lines.back();
    auto write = [&](std::vector<std::string> ls, const std::string& tail = "") {
        std::ofstream out(dir / "bad.rec", std::ios::binary);
        for (const auto& l : ls) out << l << '\n';
        out << tail;
    };
    auto without = [&](size_t from, size_t n) {
        auto ls = lines;
        ls.erase(ls.begin() + static_cast<long>(from), ls.begin() + static_cast<long>(from + n));
        return ls;
    };
    auto changed = lines;
    changed[5] = R"({"dt":0.5})";
    struct Case {
        std::function<void()> make;
        std::string message;
    } cases[] = {
        {[&] { write(without(12, 10)); },
         ":12: the recording is cut short: it ends after 11 frames without its closing line"},
        {[&] { write(without(12, 10), lines[12].substr(0, 10)); },
         ":13: the recording is cut short in the middle of this line"},
        {[&] { write(without(21, 1), lines[21].substr(0, 30)); },
         ":22: the recording is cut short in the middle"},
        {[&] { write(changed); }, ":22: the recording was changed after it was written"},
        {[&] { write(without(3, 1)); }, ":21: the closing line counts 20 frames but 19 come before it"},
        {[&] { write(lines, lines[3] + "\n"); }, ":22: lines after the closing line"},
    };
    for (const Case& c : cases) {
        c.make();
        std::string err;
        EXPECT_EQ(RunWith({"--replay", (dir / "bad.rec").string()}, &err), 2) << c.message;
        EXPECT_NE(err.find("bad.rec" + c.message), std::string::npos) << err;
    }
    write(lines);
    EXPECT_EQ(RunWith({"--replay", (dir / "bad.rec").string()}), 0) << "the whole recording replays";
}

// A line is refused as soon as it is longer than any line a recording has, so a huge line
// never takes its size in memory.
TEST(ReplayTest, AnOverlongLineIsRefused) {
    auto dir = TempDir();
    {
        std::ofstream out(dir / "long.rec", std::ios::binary);
        out << kHeader << "\n{\"dt\": 0.016, \"e\": [{\"axis\": \"" << std::string(3 << 20, 'x') << "\"}]}\n";
    }
    std::string err;
    EXPECT_EQ(RunWith({"--replay", (dir / "long.rec").string()}, &err), 2);
    EXPECT_NE(err.find("long.rec:2: a line longer than 1024 KiB"), std::string::npos) << err;
}

// A recording carries its script, and a replay runs it: there it may write only inside the
// run's folder (the working directory). The user's own run of the same script may write
// anywhere.
TEST(ReplayTest, AReplayedScriptWritesOnlyInsideTheRunsFolder) {
    auto dir = TempDir();
    const fs::path victim = dir / "victim.txt";
    std::ofstream(dir / "abs.script") << "@5 dump " << victim.string() << "\n";
    ASSERT_EQ(RunWith({"--headless", "--scene", "GamePlay", "--frames", "10", "--script",
                       (dir / "abs.script").string(), "--record", (dir / "abs.rec").string()}),
              0);
    ASSERT_TRUE(fs::exists(victim));
    std::ofstream(victim, std::ios::trunc) << "keep me";
    std::string err;
    EXPECT_EQ(RunWith({"--replay", (dir / "abs.rec").string()}, &err), 1);
    // (A long path is cut in the message.)
    EXPECT_EQ(
        err.rfind((dir / "abs.rec").string() + ": script " + (dir / "abs.script").string() +
                      ":1: a replayed script reads and writes only inside the run's folder: the dump \"",
                  0),
        0u)
        << err;
    EXPECT_NE(err.find("\" is an absolute path"), std::string::npos) << err;
    EXPECT_EQ(Slurp(victim), "keep me");

    // A link in the run's folder that leads out of it is refused when the dump comes.
    fs::create_directories(dir / "run");
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "run" / "out");
    std::ofstream(dir / "link.script") << "@5 dump in.json\n@6 dump out/x.json\n";
    const fs::path before = fs::current_path();
    fs::current_path(dir / "run");
    ASSERT_EQ(RunWith({"--headless", "--scene", "GamePlay", "--frames", "10", "--script",
                       (dir / "link.script").string(), "--record", (dir / "link.rec").string()}),
              0);
    fs::remove(dir / "elsewhere" / "x.json");
    fs::remove(dir / "run" / "in.json");
    EXPECT_EQ(RunWith({"--replay", (dir / "link.rec").string()}, &err), 1);
    fs::current_path(before);
    EXPECT_NE(
        err.find(":2: a replayed script writes only inside the run's folder: the dump \"out/x.json\" leads "
                 "out of its folder through a symbolic link"),
        std::string::npos)
        << err;
    EXPECT_TRUE(fs::exists(dir / "run" / "in.json")) << "a dump inside the run's folder is written";
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "x.json"));
}

}  // namespace
