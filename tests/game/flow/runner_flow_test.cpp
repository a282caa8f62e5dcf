// A level played as a player would, through the headless runner and scripts: won by eating
// the quota, lost on the clock, the overlay buttons clicked through the event system, the
// loading scene, and what a fresh save folder holds afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tests/support/game/headless_run.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct RunnerFlowTest : gametest::HeadlessRun {
    RunnerFlowTest() : HeadlessRun("runflow") {}
};

using gametest::Active;
using gametest::Component;
using gametest::Object;
std::string Status(const Json& dump) {
    return Component(dump, "/GameManager", "GameManager")["gameStatus"];
}

TEST_F(RunnerFlowTest, LevelOneWonByItsQuotaPaysOnceAndSucceedsTwoGameSecondsLater) {
    // Four real frames a second; from the win on, time runs at 0.01, so 2 s of game time are
    // 800 frames.
    ASSERT_EQ(Run("GamePlay",
                  "@0 prefs LevelNumber 1\n"
                  "@0 prefs TOTAL_STARS 250\n"
                  "@0 set /GameManager GameManager.gameStatus \"GAME_PLAY\"\n"
                  "@4 set /GameUI/Panel GamePlayPanel.animalsToKill 1\n"
                  "@8 DUMP:one\n"
                  "@8 set /GameUI/Panel GamePlayPanel.animalsToKill 2\n"
                  "@9 DUMP:won\n"
                  "@795 DUMP:waiting\n",
                  820, 0.25f),
              0)
        << Log();
    Json one = Dump("one"), won = Dump("won"), waiting = Dump("waiting"), end = Dump("end");
    EXPECT_FALSE(one["signals"]["GamePlayPanel.LevelIsComplete"]);
    EXPECT_EQ(one["prefs"]["TOTAL_STARS"], 250);

    EXPECT_TRUE(won["signals"]["GamePlayPanel.LevelIsComplete"]);
    EXPECT_TRUE(won["signals"]["LevelSelection.Complete"]);
    EXPECT_FLOAT_EQ(won["timeScale"].get<float>(), 0.01f);
    EXPECT_TRUE(Active(won, "/GameUI/Complete"));
    EXPECT_FALSE(Active(won, "/GameUI/Fail"));
    EXPECT_EQ(won["prefs"]["TOTAL_STARS"], 350);
    EXPECT_EQ(Status(won), "GAME_PLAY");
    // The level-complete screen's results: level 1 unlocked the next; the time is what the
    // level's clock ran (about 2 s of its 500: nine frames of 0.25 s, the clock starting on
    // the first), and its whole seconds left are the best kept for the level; the coins
    // after the reward.
    EXPECT_EQ(won["prefs"]["LEVEL_Sniper"], 2);
    EXPECT_EQ(Component(won, "/GameUI/Complete/Box/Main/TimeValue", "Text")["text"], "00:02");
    const float left = Component(won, "/GameUI/Panel", "GamePlayPanel")["mapTime"];
    EXPECT_NEAR(Component(won, "/GameUI/Panel", "GamePlayPanel")["clockSpent"].get<float>(), 500 - left,
                1e-3);
    EXPECT_EQ(won["prefs"]["LEVEL_REMAINING_TIME1"], static_cast<int>(left));
    EXPECT_EQ(Component(won, "/GameUI/Complete/Box/Main/CoinsValue", "Text")["text"], "350");

    EXPECT_EQ(Status(waiting), "GAME_PLAY");
    EXPECT_EQ(Status(end), "SUCCESS");
    EXPECT_EQ(Component(end, "/GameManager", "GameManager")["levelRemainingTime"], static_cast<int>(left));
    EXPECT_TRUE(Active(end, "/GameUI/Complete"));
    EXPECT_FLOAT_EQ(end["timeScale"].get<float>(), 0.01f);
    // Paid once, and on disk with the best time.
    EXPECT_EQ(SaveFile()["TOTAL_STARS"], 350);
    EXPECT_EQ(SaveFile()["LEVEL_REMAINING_TIME1"], static_cast<int>(left));
}

TEST_F(RunnerFlowTest, SpentClockFailsAndTheFailButtonsRestartAndGoHome) {
    ASSERT_EQ(Run("GamePlay",
                  "@0 prefs LevelNumber 1\n"
                  "@0 set /GameManager GameManager.gameStatus \"GAME_PLAY\"\n"
                  "@2 set /GameUI/Panel GamePlayPanel.mapTime 0.6\n"
                  "@10 DUMP:failed\n"
                  "@10 click /GameUI/Fail/Box/RestartButton\n"
                  "@12 DUMP:restarted\n"
                  "@12 set /GameUI/Panel GamePlayPanel.mapTime 0.1\n"
                  "@14 click /TestAdOverlay/FullScreen/CloseButton\n"
                  "@16 click /GameUI/Fail/Box/HomeButton\n"
                  "@17 DUMP:home\n",
                  18, 0.25f),
              0)
        << Log();
    Json failed = Dump("failed"), restarted = Dump("restarted"), home = Dump("home");
    EXPECT_TRUE(Active(failed, "/GameUI/Fail"));
    EXPECT_FLOAT_EQ(failed["timeScale"].get<float>(), 0.01f);
    EXPECT_EQ(Status(failed), "GAME_OVER");
    EXPECT_LT(Component(failed, "/GameUI/Panel", "GamePlayPanel")["mapTime"].get<float>(), 0);
    EXPECT_EQ(Component(failed, "/GameUI/InPlay/Clock/Value", "Text")["text"].get<std::string>().front(),
              '-');

    // A fresh load of the level: the clock from 500, no overlay, full speed. (The restart also
    // asked for an interstitial, which the player closes.)
    EXPECT_FALSE(Active(restarted, "/GameUI/Fail"));
    EXPECT_GT(Component(restarted, "/GameUI/Panel", "GamePlayPanel")["mapTime"].get<float>(), 499);
    EXPECT_EQ(restarted["timeScale"], 1);
    EXPECT_EQ(restarted["scenes"][0]["name"], "GamePlay");

    EXPECT_EQ(Status(home), "BEGIN");
    EXPECT_FALSE(home["signals"]["GamePlayPanel.GameOver"]);
    // Home leaves for "Menu" at full speed (the menu's first frame sets it, as the level's
    // last frame still held the failed overlay's 0.01); a build without that scene says so
    // and the level (still out of time) stays failed.
    if (Dump("end")["scenes"][0]["name"] == "Menu")
        EXPECT_EQ(Dump("end")["timeScale"], 1);
    else
        EXPECT_NE(Log().find("scene \"Menu\" is not in this build"), std::string::npos) << Log();
}

TEST_F(RunnerFlowTest, PauseResumeAndQuitButtons) {
    ASSERT_EQ(Run("GamePlay",
                  "@0 set /GameManager GameManager.gameStatus \"GAME_PLAY\"\n"
                  "@3 click /GameUI/InPlay/PauseButton\n"
                  "@4 DUMP:paused\n"
                  "@5 click /GameUI/Pause/Box/ResumeButton\n"
                  "@6 DUMP:resumed\n"
                  "@7 tap Escape\n"
                  "@9 DUMP:asking\n"
                  "@9 click /GameUI/Quit/Box/NoButton\n"
                  "@10 DUMP:playing\n"
                  "@11 tap Escape\n"
                  "@13 click /GameUI/Quit/Box/YesButton\n",
                  100),
              0)
        << Log();
    Json paused = Dump("paused");
    EXPECT_TRUE(Active(paused, "/GameUI/Pause"));
    EXPECT_FALSE(Active(paused, "/GameUI/InPlay"));
    EXPECT_EQ(Status(paused), "PAUSE");
    EXPECT_EQ(paused["timeScale"], 0);
    EXPECT_TRUE(Component(paused, "/TimerCanvas/Timer", "Timer")["IsPause"]);
    EXPECT_NE(Log().find("Pause0"), std::string::npos);

    Json resumed = Dump("resumed");
    EXPECT_FALSE(Active(resumed, "/GameUI/Pause"));
    EXPECT_TRUE(Active(resumed, "/GameUI/InPlay"));
    EXPECT_EQ(Status(resumed), "GAME_PLAY");
    EXPECT_EQ(resumed["timeScale"], 1);
    EXPECT_FALSE(Component(resumed, "/TimerCanvas/Timer", "Timer")["IsPause"]);

    Json asking = Dump("asking"), playing = Dump("playing");
    EXPECT_TRUE(Active(asking, "/GameUI/Quit"));
    EXPECT_FLOAT_EQ(asking["timeScale"].get<float>(), 0.01f);
    EXPECT_FALSE(Active(playing, "/GameUI/Quit"));
    EXPECT_EQ(playing["timeScale"], 1);
    // Yes ends the run before the frame whose script clicked it.
    EXPECT_EQ(Dump("end")["frame"], 13);
}

// The stock restart reloads the scene being played; the panel's restart always loads
// "GamePlay", whichever gameplay scene the level was played in.
TEST_F(RunnerFlowTest, RestartsFromTheAssaultScene) {
    ASSERT_EQ(Run("GameAssault",
                  "@1 set /GameUI/Panel GamePlayPanel.mapTime 5\n"
                  "@2 call /GameUI/Pause GamePause.OnRestartButton\n"
                  "@4 DUMP:stock\n"
                  "@5 call /GameUI/Panel GamePlayPanel.RestartButton\n",
                  8),
              0)
        << Log();
    Json stock = Dump("stock");
    EXPECT_EQ(stock["scenes"][0]["name"], "GameAssault");
    EXPECT_GT(Component(stock, "/GameUI/Panel", "GamePlayPanel")["mapTime"].get<float>(), 499);
    EXPECT_EQ(Status(stock), "GAME_PLAY");
    EXPECT_EQ(Dump("end")["scenes"][0]["name"], "GamePlay");
}

TEST_F(RunnerFlowTest, LoadingSceneGoesIntoTheGameplaySceneOfTheGameMode) {
    for (auto [mode, scene] : std::vector<std::pair<const char*, const char*>>{{"Sniper", "GamePlay"},
                                                                               {"Assault", "GameAssault"}}) {
        ASSERT_EQ(Run("Loading",
                      std::string("@0 set /GameManager GameManager.GameMode \"") + mode +
                          "\"\n"
                          "@1 DUMP:loading\n",
                      30),
                  0)
            << Log();
        Json loading = Dump("loading"), end = Dump("end");
        EXPECT_EQ(loading["scenes"][0]["name"], "Loading") << mode;
        const std::string shown = Component(loading, "/LoadingCanvas/Percentage", "Text")["text"];
        EXPECT_TRUE(std::regex_match(shown, std::regex("[0-9]+ %"))) << shown;
        EXPECT_EQ(end["scenes"][0]["name"], scene) << mode;
        EXPECT_EQ(Status(end), "GAME_PLAY") << mode;
        EXPECT_EQ(end["signals"]["GameManager.m_instance"], "/GameManager") << mode;
    }
}

TEST_F(RunnerFlowTest, FreshSaveFolderHoldsEveryFirstRunKey) {
    ASSERT_EQ(Run("GamePlay", "", 2), 0) << Log();
    std::map<std::string, int> save = SaveFile();
    std::map<std::string, int> expected = {
        {"IS_FIRST_TIME", 1}, {"IS_UPDATED_1_4", 1}, {"INTERSTITIAL_AD", 0}, {"LEVEL_Sniper", 1},
        {"LEVEL_Assault", 1}, {"GamePlayHealth", 3}, {"TOTAL_STARS", 0},     {"SCORES", 0}};
    for (int n = 1; n <= 5; ++n) {
        expected["IS_LOCKED_GUN" + std::to_string(n)] = n == 1;
        expected["Assault_IS_LOCKED_GUN" + std::to_string(n)] = n == 1;
    }
    for (int n = 1; n <= 10; ++n) {
        expected["LEVEL_STARS" + std::to_string(n)] = 0;
        expected["LEVEL_REMAINING_TIME" + std::to_string(n)] = 0;
    }
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(save.count(key)) << key;
        EXPECT_EQ(save[key], value) << key;
    }
    EXPECT_NE(Log().find("Init Prefs\nUpdate Prefs\n"), std::string::npos) << Log();
}

// The example script of a whole level, as shipped: its dumps become the fixture's own.
TEST_F(RunnerFlowTest, TheWholeLevelExampleWinsLevelOneByHuntingAndReachesTheMenu) {
    std::ifstream in(fs::path(SAURHUNT_ASSETS_DIR).parent_path() / "examples/whole_level.txt");
    ASSERT_TRUE(in) << "examples/whole_level.txt is missing";
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = std::regex_replace(text.str(), std::regex(R"(dump (\w+)\.json)"), "DUMP:$1");
    ASSERT_EQ(Run("GamePlay", script, 900), 0) << Log();

    Json eaten = Dump("level_one_eaten"), won = Dump("level_won"), menu = Dump("level_menu");
    EXPECT_EQ(eaten["signals"]["GamePlayPanel.animalsToKill"], 1);
    EXPECT_EQ(won["signals"]["GamePlayPanel.animalsToKill"], 2);
    EXPECT_TRUE(won["signals"]["GamePlayPanel.LevelIsComplete"]);
    EXPECT_TRUE(Active(won, "/GameUI/Complete"));
    EXPECT_EQ(menu["scenes"][0]["name"], "Menu");
    EXPECT_EQ(SaveFile()["TOTAL_STARS"], 100);
}

}  // namespace
