// The runner end to end: options, a scripted headless run and its dump, and the ways a run
// stops with a clear message and a non-zero status.
#include "app/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/core/game_settings.h"
#include "platform/core/application.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_settings.h"

using saurhunt::Options;
using saurhunt::ParseOptions;

namespace {

// Names the folder after the process id and the running test, so test processes running side by
// side don't share files. It reads current_test_info(), which is null outside a test, so call it
// only from a test body. A parameterised test's name contains a slash, as in "Name/0", which is
// why create_directories has to make more than one level. An old folder of the same name is wiped
// first; nothing removes the folder afterwards.
std::filesystem::path TempDir() {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    auto dir = std::filesystem::path(tmp ? tmp : "/tmp") /
               ("runner_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// One command line and its outcome. The error is compared as the whole message, so a change of
// wording in ParseOptions must be made here too.
struct OptionCase {
    std::vector<std::string> args;
    const char* error;  // nullptr: accepted
};

class OptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTest, AcceptsGoodOptionsAndNamesBadOnes) {
    Options o;
    auto err = ParseOptions(GetParam().args, o);
    if (GetParam().error) {
        // ASSERT rather than EXPECT, since the next line dereferences err and an empty optional
        // must not get that far.
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(*err, GetParam().error);
    } else {
        EXPECT_FALSE(err.has_value()) << *err;
    }
}

// "--scene --headless" shows that a following option is not swallowed as the value. The frame
// count 99999999999999 fits in 64 bits, so it is turned down by the limit of 1000000000000 and not
// as an unreadable number.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionTest,
    ::testing::Values(
        OptionCase{{"--headless", "--scene", "GamePlay", "--frames", "120", "--dt", "0.02", "--seed", "7"},
                   nullptr},
        OptionCase{{"--frames", "many"}, "--frames takes a whole number of 0 or more, got \"many\""},
        OptionCase{{"--dt", "0"}, "--dt takes seconds above 0 and at most 1, got \"0\""},
        OptionCase{{"--scene"}, "--scene needs a value"},
        OptionCase{{"--scene", "--headless"}, "--scene needs a value"},
        OptionCase{{"--bogus"}, "unknown option \"--bogus\" (see --help)"},
        OptionCase{{"--quality", "ultra"}, "--quality takes low, medium or high, got \"ultra\""},
        OptionCase{
            {"--frames", "99999999999999"},
            "--frames 99999999999999 is more than a run can play (at most 1000000000000; leave it out to "
            "play until the game quits)"},
        OptionCase{{"--headless", "--screenshot", "s.png"},
                   "--screenshot renders a frame and --headless never renders: leave out --headless"}));

// Parses and runs in this process, so static engine state carries over from one test to the next.
// ResetQuit comes before Run because an earlier script may have ended with quit. A bad option only
// marks the test as failed and the run still goes ahead: ASSERT can't be used in a function that
// returns a value.
int RunWith(std::vector<std::string> args) {
    Options o;
    auto err = ParseOptions(args, o);
    EXPECT_FALSE(err.has_value());
    engine::Application::ResetQuit();
    return saurhunt::Run(o);
}

TEST(RunnerTest, F4sQualityIsKeptForTheNextStartAndQualityIsForOneRunOnly) {
    auto dir = TempDir();
    // Reads the file afresh at each call, so the same check can be made after the first run and
    // again after the second.
    auto saved = [&] {
        std::ifstream in(dir / "saves" / "settings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the run opens it. The other scripts here are written the same way. Four frames, 0 to
    // 3, cover both the press at 1 and the release at 2.
    std::ofstream(dir / "f4.txt") << "@1 key F4 down\n@2 key F4 up\n";
    const std::string saves = (dir / "saves").string();
    // --quality is this run's: F4 steps on from it and that pick is what is kept.
    ASSERT_EQ(RunWith({"--headless", "--scene", "Menu", "--frames", "4", "--save-dir", saves, "--quality",
                       "low", "--script", (dir / "f4.txt").string()}),
              0);
    EXPECT_NE(saved().find("\"quality\": \"medium\""), std::string::npos) << saved();
    // No script this time: "high" applies to the run, but the file must still say "medium" from
    // the F4 step before.
    ASSERT_EQ(
        RunWith({"--headless", "--scene", "Menu", "--frames", "1", "--save-dir", saves, "--quality", "high"}),
        0);
    EXPECT_NE(saved().find("\"quality\": \"medium\""), std::string::npos) << saved();
    // This static flag outlasts the run. Clearing it lets later tests in the same process start as
    // if no quality had been picked.
    engine::RenderSettings::qualityChosen = false;
}

TEST(RunnerTest, ScriptedRunWritesADumpThatShowsWhatTheScriptDid) {
    auto dir = TempDir();
    // Each command leaves a mark that one of the dumps can show. W is never let go, so it must
    // still be in the key list at the end, and the dump at frame 4 is taken while the run is still
    // going.
    std::ofstream(dir / "s.txt") << "@0 set /Root Transform.localPosition [5, 0, 0]\n"
                                    "@1 key W down\n"
                                    "@2 prefs TOTAL_STARS 300\n"
                                    "@3 timescale 0.5\n"
                                    "@4 dump "
                                 << (dir / "mid.json").string()
                                 << "\n"
                                    "@10 quit\n";
    // Asks for 120 frames, but the script's quit ends the run at frame 10, so the final dump must
    // show 10 and not 120.
    int rc = RunWith({"--headless", "--scene", "EngineCheck", "--frames", "120", "--script",
                      (dir / "s.txt").string(), "--dump", (dir / "end.json").string()});
    ASSERT_EQ(rc, 0);
    auto end = nlohmann::json::parse(std::ifstream(dir / "end.json"));
    EXPECT_EQ(end["frame"], 10);  // quit acts before frame 10's hooks
    EXPECT_EQ(end["timeScale"], 0.5);
    EXPECT_EQ(end["prefs"]["TOTAL_STARS"], 300);
    EXPECT_EQ(end["scenes"][0]["name"], "EngineCheck");
    EXPECT_EQ(end["input"]["keys"], nlohmann::json::array({"W"}));
    // Without this flag a dump that lacks /Root would pass, as the checks inside the loop would
    // not run at all.
    bool sawRoot = false;
    for (const auto& o : end["objects"])
        if (o["path"] == "/Root") {
            sawRoot = true;
            EXPECT_EQ(o["position"], nlohmann::json::array({5.0, 0.0, 0.0}));
            EXPECT_EQ(o["tag"], "Player");
        }
    EXPECT_TRUE(sawRoot);
    auto mid = nlohmann::json::parse(std::ifstream(dir / "mid.json"));
    EXPECT_EQ(mid["frame"], 4);
}

// Neither run passes --seed, so this also relies on the default seed being the same from one run
// to the next. The files are compared as raw text, so a different key order or number format fails
// too.
TEST(RunnerTest, SameScriptAndSeedGiveTheSameDump) {
    auto dir = TempDir();
    std::ofstream(dir / "s.txt") << "@3 axis Horizontal 1\n";
    for (const char* name : {"a.json", "b.json"})
        ASSERT_EQ(RunWith({"--headless", "--scene", "EngineCheck", "--frames", "30", "--script",
                           (dir / "s.txt").string(), "--dump", (dir / name).string()}),
                  0);
    std::ifstream a(dir / "a.json"), b(dir / "b.json");
    std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(sa, sb);
}

// Unlike OptionCase, the message is only a part of what is printed: it is searched for in the
// captured stderr.
struct FailCase {
    const char* scene;
    const char* script;  // nullptr: none
    const char* message;
};

class RunnerFailTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(RunnerFailTest, StopsWithAClearMessageAndNonZeroStatus) {
    auto dir = TempDir();
    std::vector<std::string> args = {"--headless", "--scene", GetParam().scene, "--frames", "5"};
    if (GetParam().script) {
        // The file name matters: the expected messages contain "s.txt:" and the line number.
        std::ofstream(dir / "s.txt") << GetParam().script;
        args.push_back("--script");
        args.push_back((dir / "s.txt").string());
    }
    testing::internal::CaptureStderr();
    int rc = RunWith(args);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(rc, 0);
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerFailTest,
    ::testing::Values(FailCase{"NoSuchScene", nullptr, "no scene named \"NoSuchScene\""},
                      FailCase{"EngineCheck", "@0 fly\n", "s.txt:1: unknown command \"fly\""},
                      FailCase{"EngineCheck", "@1 call /Nowhere Timer.Start\n",
                               "s.txt:1: no object at /Nowhere"},
                      FailCase{"EngineCheck", "@0 log a\n@1 set /Root Transform.localScale 3\n",
                               "s.txt:2: object /Root: field Transform.localScale: "
                               "expected an array of 3 numbers"},
                      FailCase{"EngineCheck", "@0 log a\n@2 dump /no/such/folder/d.json\n",
                               "s.txt:2: cannot write the dump to /no/such/folder/d.json: "
                               "No such file or directory"}));

// A missing scene ends with status 1, while the save folder failures below end with status 2.
TEST(RunnerTest, AMissingSceneListsTheScenesThereAre) {
    testing::internal::CaptureStderr();
    int rc = RunWith({"--headless", "--scene", "Nope", "--frames", "1"});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("the scenes are: "), std::string::npos) << err;
    EXPECT_NE(err.find("EngineCheck"), std::string::npos) << err;
}

// A save folder that cannot be used stops the run in one line that says why and that it
// stops, with no second line claiming the game goes on without saving.
TEST(RunnerTest, AnUnusableSaveFolderStopsTheRunInOneConsistentLine) {
    auto dir = TempDir();
    // A plain file stands where the save folder should be, so no folder can be created under that
    // name.
    std::ofstream(dir / "a-file") << "not a folder";
    testing::internal::CaptureStderr();
    int rc = RunWith(
        {"--headless", "--scene", "EngineCheck", "--frames", "1", "--save-dir", (dir / "a-file").string()});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 2);
    EXPECT_NE(err.find("cannot keep the saved progress in " + (dir / "a-file").string() +
                       ": cannot create the save folder"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("the run stops"), std::string::npos) << err;
    EXPECT_EQ(err.find("will not be saved"), std::string::npos) << err;
}

// A second copy on a save folder another copy is using says so in one line at start, plays
// on with the progress it found, and leaves the first copy's save as it was.
TEST(RunnerTest, ASecondCopyOnTheSameSaveFolderIsToldAndSavesNothing) {
    auto dir = TempDir();
    const std::string saves = (dir / "saves").string();
    // This store plays the part of the first copy. It must stay open until the end of the test,
    // because holding it is what makes the folder count as in use.
    auto first = engine::SqlitePrefsStore::Open(saves);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->SetInt("TOTAL_STARS", 700));
    std::ofstream(dir / "s.txt") << "@2 prefs SCORES 300\n";
    testing::internal::CaptureStderr();
    int rc = RunWith({"--headless", "--scene", "EngineCheck", "--frames", "5", "--save-dir", saves,
                      "--script", (dir / "s.txt").string(), "--dump", (dir / "end.json").string()});
    std::string err = testing::internal::GetCapturedStderr();
    // A folder in use is only a warning: the run plays on and ends with 0, unlike an unusable
    // folder.
    EXPECT_EQ(rc, 0) << err;
    EXPECT_NE(err.find("the save folder " + saves + " is in use by another copy of the game"),
              std::string::npos)
        << err;
    // The prefs and settings state is static and can still be asked after Run returns, but only
    // before UseMemory below replaces it.
    EXPECT_FALSE(engine::PlayerPrefs::NotSaving().empty());
    EXPECT_FALSE(GameSettings::Saving()) << "nor does it write the settings beside the save";
    // The dump joins both sources: 700 was read from the shared save, and 300 was set by the
    // script at frame 2 and lives only in this run.
    auto end = nlohmann::json::parse(std::ifstream(dir / "end.json"));
    EXPECT_EQ(end["prefs"]["TOTAL_STARS"], 700);
    EXPECT_EQ(end["prefs"]["SCORES"], 300);
    engine::PlayerPrefs::UseMemory();
    // The whole map is compared, so a SCORES entry that leaked into the first copy's save would
    // fail here.
    EXPECT_EQ(first->All(), (std::map<std::string, int>{{"TOTAL_STARS", 700}}));
}

// A save file that is a symbolic link is not followed: the run stops before it starts.
TEST(RunnerTest, ASymlinkedSaveFileStopsTheRunAndIsNotFollowed) {
    auto dir = TempDir();
    std::filesystem::create_directories(dir / "saves");
    std::ofstream(dir / "other.db") << "another program's file";
    // The link has the name of the save file itself, and its target holds plain text, so any write
    // through the link would show as a changed text.
    std::filesystem::create_symlink(dir / "other.db", dir / "saves" / "prefs.sqlite3");
    testing::internal::CaptureStderr();
    int rc = RunWith(
        {"--headless", "--scene", "EngineCheck", "--frames", "1", "--save-dir", (dir / "saves").string()});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 2);
    EXPECT_NE(err.find("is a symbolic link, which the game does not follow"), std::string::npos) << err;
    std::ifstream other(dir / "other.db");
    std::string text((std::istreambuf_iterator<char>(other)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "another program's file");
    // Puts the static prefs back in memory, so later tests don't depend on this folder.
    engine::PlayerPrefs::UseMemory();
}

}  // namespace
