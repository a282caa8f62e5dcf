// The gameplay panel: the level table, the start, the completion check and its reward, the
// clock, the overlays and the help text's timing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "game/core/game_settings.h"
#include "game/menus/level_selection.h"
#include "platform/input/input.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using engine::PlayerPrefs;
using engine::Time;

struct GamePlayPanelTest : gametest::FlowWorld {};

TEST(GamePlayPanelTableTest, QuotasSceneryAndTexts) {
    const int quotas[] = {2, 3, 3, 4, 5, 3, 5, 4, 2, 7};
    for (int n = 1; n <= 10; ++n) {
        ASSERT_NE(GamePlayPanel::Row(n), nullptr) << n;
        EXPECT_EQ(GamePlayPanel::Row(n)->quota, quotas[n - 1]) << n;
        EXPECT_EQ(GamePlayPanel::Row(n)->forest, n % 2 == 1) << n;
    }
    for (int n : {0, -1, 11}) EXPECT_EQ(GamePlayPanel::Row(n), nullptr) << n;
    EXPECT_EQ(GamePlayPanel::Objective(5), "Kill and Eat '5' Animals to Complete the Level.");
    for (auto [seconds, shown] : std::vector<std::pair<float, const char*>>{
             {500, "500.00"}, {12.345f, "12.35"}, {0.004f, "0.00"}, {-0.01f, "-0.01"}, {-3.2f, "-3.20"}})
        EXPECT_EQ(GamePlayPanel::ClockText(seconds), shown) << seconds;
}

TEST_F(GamePlayPanelTest, StartPicksSceneryAndObjectiveOfTheStoredLevel) {
    Time::timeScale = 0.01f;
    MakePanel(2);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(forest->activeSelf());
    EXPECT_TRUE(jungle->activeSelf());
    EXPECT_EQ(panel->story, "Kill and Eat '3' Animals to Complete the Level.");
    EXPECT_TRUE(Active(panel->myHelp));
    for (auto* o : {&panel->PausePanel, &panel->CompletePanel, &panel->FailPanel, &panel->QuitPanel})
        EXPECT_FALSE(Active(*o));
    // The first frame's game time was taken at 0.01, before the start set the scale back.
    EXPECT_NEAR(panel->mapTime, 500, 0.001);
    EXPECT_EQ(panel->timeText->text, "500.00");
}

TEST_F(GamePlayPanelTest, TheLongerClockAssistGivesTheLevelHalfAsLongAgain) {
    struct Restore {
        ~Restore() { GameSettings::Reset(); }
    } restore;
    ASSERT_FALSE(GameSettings::Override("longerClock=on"));
    MakePanel(1);
    EXPECT_NEAR(panel->mapTime, 750, 0.02);
    EXPECT_EQ(panel->timeText->text.substr(0, 3), "749");
}

TEST_F(GamePlayPanelTest, SceneryUnsetInTheSceneIsTheRootsNamedForestAndJungle) {
    forest->name = "Forest";
    jungle->name = "Jungle";
    jungle->SetActive(false);
    engine::PlayerPrefs::SetInt("LevelNumber", 4);
    auto* p = engine::GameObject::Create("Panel2")->AddComponent<GamePlayPanel>();
    Frames(1);
    EXPECT_EQ(p->forest.Get(), forest);
    EXPECT_EQ(p->jungle.Get(), jungle);
    EXPECT_FALSE(forest->activeSelf());
    EXPECT_TRUE(jungle->activeSelf());
}

TEST_F(GamePlayPanelTest, LevelOutsideTheTableKeepsTheSceneAndCannotBeWon) {
    jungle->SetActive(false);
    MakePanel(11, "Hunt");
    EXPECT_TRUE(forest->activeSelf());
    EXPECT_FALSE(jungle->activeSelf());
    EXPECT_EQ(panel->story, "Hunt");
    for (int kills = 0; kills <= 8; ++kills) {
        GamePlayPanel::animalsToKill = kills;
        Frames(1);
    }
    EXPECT_FALSE(GamePlayPanel::LevelIsComplete);
}

TEST_F(GamePlayPanelTest, QuotaMetExactlyCompletesOncePaysOnceAndStartsTheCloseOfTheLevel) {
    PlayerPrefs::SetInt("TOTAL_STARS", 250);
    LevelSelection::Complete = false;
    MakePanel(4);
    GamePlayPanel::animalsToKill = 3;
    Frames(1);
    EXPECT_FALSE(GamePlayPanel::LevelIsComplete);
    GamePlayPanel::animalsToKill = 4;
    Frames(1);
    EXPECT_TRUE(GamePlayPanel::LevelIsComplete);
    EXPECT_TRUE(LevelSelection::Complete);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 350);
    EXPECT_TRUE(Active(panel->CompletePanel));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    const std::string frozen = panel->timeText->text;
    const float clock = panel->mapTime;

    // 2 s of game time at 0.01 is 200 s of real time; the clock stays put meanwhile.
    RunReal(199, 0.25f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    GamePlayPanel::animalsToKill = 4;
    RunReal(2, 0.25f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 350);
    EXPECT_EQ(panel->timeText->text, frozen);
    EXPECT_EQ(panel->mapTime, clock);

    // The next button clears the flag; the level is not won (nor paid) a second time.
    panel->NextButton();
    Frames(3);
    EXPECT_FALSE(GamePlayPanel::LevelIsComplete);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 350);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::BEGIN);
}

// A balance near the int limit stays at the limit when a won level pays, never wraps below 0.
TEST_F(GamePlayPanelTest, RewardOnABalanceNearTheLimitStopsAtTheLimit) {
    PlayerPrefs::SetInt("TOTAL_STARS", 2147483600);
    MakePanel(1);
    GamePlayPanel::animalsToKill = 2;
    Frames(1);
    ASSERT_TRUE(GamePlayPanel::LevelIsComplete);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), INT_MAX);
}

TEST_F(GamePlayPanelTest, CountThatJumpsOverTheQuotaNeverCompletes) {
    MakePanel(4);
    GamePlayPanel::animalsToKill = 3;
    Frames(1);
    GamePlayPanel::animalsToKill = 5;
    Frames(5);
    EXPECT_FALSE(GamePlayPanel::LevelIsComplete);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 0);
}

TEST_F(GamePlayPanelTest, SpentClockFailsAndKeepsCountingBelowZeroSlowly) {
    MakePanel(1);
    panel->mapTime = 0.01f;
    Frames(1);
    EXPECT_TRUE(Active(panel->FailPanel));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    const float before = panel->mapTime;
    Frames(60);
    // One real second at 0.01 is a hundredth of a second of game time.
    EXPECT_NEAR(panel->mapTime, before - 0.01f, 1e-4);
    EXPECT_EQ(panel->timeText->text, GamePlayPanel::ClockText(panel->mapTime));
    EXPECT_EQ(panel->timeText->text.front(), '-');
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
}

TEST_F(GamePlayPanelTest, DeathAfterCompletionShowsBothOverlays) {
    MakePanel(1);
    GamePlayPanel::animalsToKill = 2;
    Frames(1);
    GamePlayPanel::GameOver = true;
    Frames(1);
    EXPECT_TRUE(Active(panel->CompletePanel));
    EXPECT_TRUE(Active(panel->FailPanel));
}

TEST_F(GamePlayPanelTest, BackKeyAsksToQuitAndNoGivesOneFrameAtFullSpeedWhileFailed) {
    MakePanel(1);
    GamePlayPanel::GameOver = true;
    Frames(1);
    auto& input = engine::Input::System();
    input.SetKey(engine::KeyCode::Escape, true);
    Frames(1);
    input.SetKey(engine::KeyCode::Escape, false);
    EXPECT_TRUE(Active(panel->QuitPanel));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);

    panel->QuitNo();
    EXPECT_FALSE(Active(panel->QuitPanel));
    EXPECT_EQ(Time::timeScale, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    EXPECT_TRUE(Active(panel->FailPanel));
}

TEST_F(GamePlayPanelTest, ContinueClearsTheDeathAndGivesTheClockTimeAgain) {
    MakePanel(1);
    panel->mapTime = -2;
    GamePlayPanel::GameOver = true;
    Frames(1);
    panel->ContinueLevel(210);
    Time::timeScale = 1;
    Frames(1);
    EXPECT_FALSE(Active(panel->FailPanel));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_NEAR(panel->mapTime, 210 - 1.0f / 60, 1e-3);
}

// The help box: the scene's text, then the objective one character per 0.1 s of game time,
// then 3 s more; at time scale 0.01 every wait is a hundred times longer.
TEST(GamePlayPanelHelpTest, HelpTextTypesAtGameTime) {
    engine::PlayerPrefs::UseMemory();
    for (float scale : {1.0f, 0.01f}) {
        engine::World w;
        engine::GameObject* help = engine::GameObject::Create("Help");
        auto* text = help->AddComponent<engine::Text>();
        text->text = "Goal: ";
        auto* p = engine::GameObject::Create("Panel")->AddComponent<GamePlayPanel>();
        p->myHelp = help;
        p->helpText = text;
        p->story = "Hunt";
        w.Step(1.0f / 60);  // start: the first character at once
        Time::timeScale = scale;
        EXPECT_EQ(text->text, "Goal: H") << scale;
        const float dt = 0.001f / scale;  // a thousandth of a second of game time per frame
        auto run = [&](double gameSeconds) {
            for (long i = std::lround(gameSeconds / 0.001); i > 0; --i) w.Step(dt);
        };
        run(0.15);
        EXPECT_EQ(text->text, "Goal: Hu") << scale;
        run(0.2);
        EXPECT_EQ(text->text, "Goal: Hunt") << scale;
        run(3.0);  // 3.35 s after start: the last wait (0.1 + 3 s) is not over
        EXPECT_TRUE(help->activeSelf()) << scale;
        run(0.1);
        EXPECT_FALSE(help->activeSelf()) << scale;
        Time::timeScale = 1;
    }
    engine::PlayerPrefs::UseStore(nullptr);
}

}  // namespace
