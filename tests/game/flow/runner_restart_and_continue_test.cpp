// The shipped GamePlay scene after a loss and under the pause, played through the headless
// runner: a restart keeps the chosen dinosaur, the quit question's NO over the pause keeps
// it paused, the continue costs a rewarded video watched to its end, and the level-complete
// screen reports the clock the player saw.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/flow/game_over.h"
#include "tests/support/game/headless_run.h"

namespace {

using Json = nlohmann::json;
using gametest::Active;
using gametest::Component;

struct RestartAndContinueTest : gametest::HeadlessRun {
    RestartAndContinueTest() : HeadlessRun("runcont") {}
};

std::string Status(const Json& dump) {
    return Component(dump, "/GameManager", "GameManager")["gameStatus"];
}

const char* const kDinos[] = {"/Dilo", "/Comp", "/Rex"};

// Only the chosen dinosaur is switched on, and the camera follows it.
void ExpectPlaying(const Json& dump, int gun, const std::string& when) {
    for (int d = 1; d <= 3; ++d)
        EXPECT_EQ(Active(dump, kDinos[d - 1]), d == gun) << when << " " << kDinos[d - 1];
    EXPECT_EQ(Component(dump, "/FollowCamera", "SmoothFollowCamera")["target"], kDinos[gun - 1]) << when;
    EXPECT_EQ(Status(dump), "GAME_PLAY") << when;
    EXPECT_EQ(dump["timeScale"], 1) << when;
}

TEST_F(RestartAndContinueTest, RestartFromTheFailAndPauseOverlaysKeepsEachDinosaur) {
    for (int gun = 1; gun <= 3; ++gun) {
        // Four frames a second. The restarts and the pause each ask for an interstitial of
        // 3 s, which ends by itself in a run without a window.
        const std::string script =
            "@0 prefs LevelNumber 1\n"
            "@0 set /GameManager GameManager.selectedGun " +
            std::to_string(gun) +
            "\n"
            "@0 set /GameManager GameManager.gameStatus \"GAME_PLAY\"\n"
            "@4 DUMP:start\n"
            "@4 set /GameUI/Panel GamePlayPanel.mapTime 0.1\n"
            "@8 DUMP:failed\n"
            "@8 click /GameUI/Fail/Box/RestartButton\n"
            "@30 DUMP:failRestart\n"
            "@30 click /GameUI/InPlay/PauseButton\n"
            "@50 tap Escape\n"
            "@52 DUMP:asking\n"
            "@52 click /GameUI/Quit/Box/NoButton\n"
            "@54 DUMP:stillPaused\n"
            "@54 click /GameUI/Pause/Box/RestartButton\n"
            "@76 DUMP:pauseRestart\n";
        ASSERT_EQ(Run("GamePlay", script, 77, 0.25f), 0) << Log();
        const std::string who = "gun " + std::to_string(gun);
        ExpectPlaying(Dump("start"), gun, who + " at the level start");
        EXPECT_EQ(Status(Dump("failed")), "GAME_OVER") << who;
        ExpectPlaying(Dump("failRestart"), gun, who + " restarted from the fail overlay");

        Json asking = Dump("asking"), still = Dump("stillPaused");
        EXPECT_TRUE(Active(asking, "/GameUI/Quit")) << who;
        EXPECT_EQ(asking["timeScale"], 0) << who << ": the question over the pause screen keeps time stopped";
        EXPECT_FALSE(Active(still, "/GameUI/Quit")) << who;
        EXPECT_TRUE(Active(still, "/GameUI/Pause")) << who;
        EXPECT_EQ(Status(still), "PAUSE") << who;
        EXPECT_EQ(still["timeScale"], 0) << who << ": NO under the pause screen keeps the game stopped";
        ExpectPlaying(Dump("pauseRestart"), gun, who + " restarted from the pause overlay");
    }
}

// The fail overlay's CONTINUE starts a rewarded video (10 s on the test network, skippable
// after 4 s). Only a video watched to its end continues; the reward never reaches the coins.
TEST_F(RestartAndContinueTest, ContinueOnlyAfterAWatchedVideo) {
    struct Case {
        const char* name;
        const char* setup;  // steers the test network before the click
        const char* says;   // the overlay's text afterwards ("" when the level goes on)
    };
    const Case cases[] = {
        {"watched", "@9 ads show * complete\n", ""},
        // No Vendra Ads video: the AdMob one, whose close follows its reward.
        {"watched on AdMob", "@0 ads load Rewarded_Android nofill\n", ""},
        {"skipped on AdMob", "@0 ads load Rewarded_Android nofill\n@9 ads show * skip\n", GameOver::kSkipped},
        {"skipped", "@9 ads show * skip\n", GameOver::kSkipped},
        {"failed", "@9 ads show * fail\n", GameOver::kFailed},
        {"no fill", "@0 ads fill off\n", GameOver::kNoVideo},
    };
    for (const Case& c : cases) {
        const std::string script = std::string(
                                       "@0 prefs LevelNumber 1\n"
                                       "@0 prefs TOTAL_STARS 0\n"
                                       "@0 set /GameManager GameManager.gameStatus \"GAME_PLAY\"\n") +
                                   c.setup +
                                   "@8 set /GameUI/Panel GamePlayPanel.mapTime 0.1\n"
                                   "@12 DUMP:failed\n"
                                   "@12 click /GameUI/Fail/Box/ContinueButton\n"
                                   "@14 DUMP:showing\n"
                                   "@70 DUMP:after\n"
                                   // A second try, with a video to its end, continues. (After
                                   // no fill the first press there only asks for a new video.)
                                   "@70 ads fill on\n"
                                   "@70 ads show * complete\n"
                                   "@80 click /GameUI/Fail/Box/ContinueButton\n"
                                   "@90 click /GameUI/Fail/Box/ContinueButton\n"
                                   "@150 DUMP:again\n";
        ASSERT_EQ(Run("GamePlay", script, 151, 0.25f), 0) << c.name << "\n" << Log();
        Json failed = Dump("failed"), showing = Dump("showing"), after = Dump("after"), again = Dump("again");
        const std::string reason = Component(failed, "/GameUI/Fail/Box/Reason", "Text")["text"];
        EXPECT_TRUE(Active(failed, "/GameUI/Fail")) << c.name;
        EXPECT_TRUE(Active(showing, "/GameUI/Fail")) << c.name << ": the click alone continues nothing";
        EXPECT_EQ(Status(showing), "GAME_OVER") << c.name;

        const bool watched = std::string(c.says).empty();
        EXPECT_EQ(Active(after, "/GameUI/Fail"), !watched) << c.name;
        EXPECT_EQ(Status(after), watched ? "GAME_PLAY" : "GAME_OVER") << c.name;
        const float clock = Component(after, "/GameUI/Panel", "GamePlayPanel")["mapTime"];
        if (watched) {
            EXPECT_GT(clock, 500) << c.name << ": the level's 500 s and 30 more";
            EXPECT_EQ(after["timeScale"], 1) << c.name;
            EXPECT_EQ(Component(after, "/GameUI/Fail/Box/Reason", "Text")["text"], reason) << c.name;
        } else {
            EXPECT_LT(clock, 0) << c.name;
            EXPECT_EQ(Component(after, "/GameUI/Fail/Box/Reason", "Text")["text"], c.says) << c.name;
            EXPECT_FALSE(Active(again, "/GameUI/Fail")) << c.name << ": a watched video on the second try";
            EXPECT_EQ(Status(again), "GAME_PLAY") << c.name;
        }
        // The continue's reward is not the shop's: no coins now, none kept for later.
        for (const Json* dump : {&after, &again}) {
            EXPECT_EQ((*dump)["prefs"]["TOTAL_STARS"], 0) << c.name;
            EXPECT_EQ(Component(*dump, "/AdsManager", "AdsManager")["rewardsKept"], 0) << c.name;
        }
    }
}

}  // namespace

// With ads switched off no video can pay for the continue: the overlay says so, by name.
TEST_F(RestartAndContinueTest, WithAdsOffTheContinueNamesTheSwitch) {
    ads = "off";
    const std::string script =
        "@0 prefs LevelNumber 1\n"
        "@0 set /GameManager GameManager.gameStatus \"GAME_PLAY\"\n"
        "@8 set /GameUI/Panel GamePlayPanel.mapTime 0.1\n"
        "@12 click /GameUI/Fail/Box/ContinueButton\n"
        "@20 DUMP:after\n";
    ASSERT_EQ(Run("GamePlay", script, 21, 0.25f), 0) << Log();
    Json after = Dump("after");
    EXPECT_TRUE(Active(after, "/GameUI/Fail"));
    EXPECT_EQ(Status(after), "GAME_OVER");
    EXPECT_EQ(Component(after, "/GameUI/Fail/Box/Reason", "Text")["text"], GameOver::kAdsOff);
}
