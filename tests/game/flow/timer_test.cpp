// The level timer: whole-second countdown in game time, its text, pause, and the game-over
// sequence it starts at 0.
#include "game/flow/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

// Checks the level timer by starting its countdown coroutine and stepping the world in frames of
// 0.1 s. The fixture puts the game in play and gives the timer a text on the same object; Watch
// then moves time on and collects the texts that appear. The countdown changes the remaining time
// once per game second, and on reaching exactly 0 in play it starts a delayed game over. The later
// cases stop, pause, replace or slow the countdown, and a table checks the text format by itself.
struct TimerTest : gametest::GameWorld {
    GameManager* gm = nullptr;
    Timer* timer = nullptr;
    Text* text = nullptr;

    TimerTest() {
        gm = MakeGameManager(GAME_STATUS::GAME_PLAY);
        auto* controller = GameObject::Create("GameController")->AddComponent<GameController>();
        for (const char* name : {"Dilo", "Comp", "Rex"})
            controller->dinos.push_back(GameObject::Create(name));
        GameObject* go = GameObject::Create("Timer");
        // The text has to be on the object before the timer is added, because the timer looks for
        // it at creation.
        text = go->AddComponent<Text>();
        // A value the countdown never writes, so a case can tell that the text was left alone.
        text->text = "start";
        timer = go->AddComponent<Timer>();
    }
    // Runs frames of 0.1 s until `seconds` of game time more have gone by, noting each new text.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> seen;
        std::string last = text->text;
        // Rounding keeps a product that lands just under a whole number from losing a frame; 2.6 s
        // gives 26 frames.
        for (int i = 0; i < static_cast<int>(std::llround(seconds * 10)); ++i) {
            world.Step(0.1f);
            // Only a change is noted, so a text written again with the same value does not appear
            // in the result.
            if (text->text != last) seen.push_back(last = text->text);
        }
        return seen;
    }
};

TEST_F(TimerTest, RegistersItselfAndFindsItsTextAtCreation) {
    EXPECT_EQ(GameManager::TIMER.Get(), timer);
    EXPECT_EQ(timer->GUITimer.Get(), text);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 0);
    EXPECT_FALSE(timer->IsPause);
}

TEST_F(TimerTest, CountsDownToZeroShowingEachSecondThenStartsGameOver) {
    timer->RemainingTime = 3;
    timer->StartCoroutine(timer->StartTime());
    EXPECT_EQ(text->text, "start") << "nothing shows before the first second";
    Watch(0.5);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 3);
    std::vector<std::string> seen = Watch(2.6);  // up to 3.1 s
    EXPECT_EQ(seen, (std::vector<std::string>{"00:02", "00:01", "00:00"}));
    EXPECT_FLOAT_EQ(timer->RemainingTime, 0);
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY) << "the game-over sequence waits 0.2 s";
    // Zero came at 3.0 s and the clock now goes from 3.1 s to 3.3 s, past the end of the 0.2 s
    // wait.
    Watch(0.2);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    Watch(3);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 0) << "the countdown has ended";
}

TEST_F(TimerTest, ReachingZeroOutsidePlayStartsNoGameOver) {
    timer->RemainingTime = 3;
    timer->StartCoroutine(timer->StartTime());
    Watch(2.5);
    // Only the status changes here. IsPause stays false, so the countdown still takes its last
    // step at 3 s and finds the game out of play.
    gm->gameStatus = GAME_STATUS::PAUSE;
    Watch(1.0);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 0);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_EQ(timer->RunningSequenceCount(), 0) << "no game-over sequence runs on the timer";
    Watch(1.0);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::PAUSE);
}

TEST_F(TimerTest, PauseHoldsTheTimeAndRepeatsTheText) {
    timer->RemainingTime = 10;
    timer->StartCoroutine(timer->StartTime());
    Watch(1.5);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 9);
    timer->IsPause = true;
    // Overwriting the text shows whether a paused step writes it, which the unchanged value alone
    // would hide.
    text->text = "marker";
    Watch(1.0);  // one paused step: the text is written again with the same value
    EXPECT_EQ(text->text, "00:09");
    text->text = "marker";
    Watch(1.0);  // and a second one
    EXPECT_EQ(text->text, "00:09");
    EXPECT_FLOAT_EQ(timer->RemainingTime, 9);
    // The coroutine kept stepping while paused, so the next step, at 4 s, takes the time from 9 to
    // 8.
    timer->IsPause = false;
    Watch(1.0);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 8);
    EXPECT_EQ(text->text, "00:08");
}

TEST_F(TimerTest, StartingAtZeroEndsAtOnceWithoutText) {
    timer->StartCoroutine(timer->StartTime());
    // Checked before any frame runs: with no time left the coroutine finishes inside
    // StartCoroutine, and a zero that was not counted down to starts no game over.
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_EQ(timer->RunningSequenceCount(), 0);
    Watch(3);
    EXPECT_EQ(text->text, "start");
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
}

TEST_F(TimerTest, NonWholeTimeEndsBelowZeroWithoutGameOver) {
    timer->RemainingTime = 2.5f;
    timer->StartCoroutine(timer->StartTime());
    Watch(5);
    // The steps go 2.5, 1.5, 0.5, -0.5. The countdown ends once the time is no longer above zero,
    // but the game over needs exactly 0, so a level time must be whole seconds to be lost this
    // way.
    EXPECT_FLOAT_EQ(timer->RemainingTime, -0.5f);
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
}

TEST_F(TimerTest, CountsInGameTime) {
    timer->RemainingTime = 5;
    timer->StartCoroutine(timer->StartTime());
    Time::timeScale = 0;
    Watch(10);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 5) << "time scale 0 stops it";
    Time::timeScale = 0.01f;
    // One step takes 100 s of real time; frames are capped at a third of a second.
    for (int i = 0; i < 297; ++i) world.Step(1.0f / 3);
    // 297 frames are 99 s of real time, or 0.99 s of game time, just short of a step; the six
    // frames below bring it to 1.01 s.
    EXPECT_FLOAT_EQ(timer->RemainingTime, 5);
    for (int i = 0; i < 6; ++i) world.Step(1.0f / 3);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 4);
}

TEST_F(TimerTest, SecondCountdownReplacesTheRunningOne) {
    timer->RemainingTime = 20;
    timer->StartCoroutine(timer->StartTime());
    Watch(2.5);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 18);
    timer->RemainingTime = 30;  // a second continue in the same level
    timer->StartCoroutine(timer->StartTime());
    Watch(3.0);
    // If the first countdown were still running, its steps would take three more seconds off and
    // leave 24.
    EXPECT_FLOAT_EQ(timer->RemainingTime, 27) << "one second per second, not two";
}

TEST_F(TimerTest, StopTimeEndsTheCountdown) {
    timer->RemainingTime = 20;
    timer->StartCoroutine(timer->StartTime());
    Watch(1.5);
    ASSERT_TRUE(timer->IsCounting());
    timer->StopTime();
    EXPECT_FALSE(timer->IsCounting());
    Watch(3);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 19);
}

TEST_F(TimerTest, DeactivatingTheTimerEndsTheCountdown) {
    timer->RemainingTime = 20;
    timer->StartCoroutine(timer->StartTime());
    Watch(1.5);
    // Switching the object off ends its coroutines, so the time stays at the 19 reached after the
    // first step.
    timer->gameObject()->SetActive(false);
    Watch(3);
    EXPECT_FLOAT_EQ(timer->RemainingTime, 19);
    EXPECT_FALSE(timer->IsCounting());
}

TEST_F(TimerTest, StartedFromAScriptCallTheCountdownRunsOnTheTimer) {
    timer->RemainingTime = 2;
    // Calling StartTime by name must also start the coroutine it makes; zero then comes at 2 s and
    // the game over at about 2.2 s.
    ASSERT_TRUE(CallMethod(*timer, "StartTime"));
    Watch(2.5);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
}

TEST_F(TimerTest, TimerWithoutATextStillCounts) {
    GameObject* bare = GameObject::Create("BareTimer");
    Timer* other = bare->AddComponent<Timer>();
    EXPECT_FALSE(other->GUITimer);
    other->RemainingTime = 2;
    other->StartCoroutine(other->StartTime());
    // Captures the log while the countdown steps, so a complaint about the absent text would be
    // caught.
    LogCapture cap;
    Watch(2.5);
    EXPECT_FLOAT_EQ(other->RemainingTime, 0);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    EXPECT_TRUE(cap.Lines().empty());
}

struct TextCase {
    float seconds;
    const char* shown;
};
class TimeTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TimeTextTest, ShowsMinutesAndSeconds) {
    EXPECT_EQ(Timer::TimeText(GetParam().seconds), GetParam().shown);
}

// The expected texts match five characters taken from the fourth one on in an hours, minutes and
// seconds text: 3725 s is "01:02:05" and shows "02:05".
INSTANTIATE_TEST_SUITE_P(Table, TimeTextTest,
                         ::testing::Values(TextCase{0, "00:00"}, TextCase{2, "00:02"}, TextCase{59, "00:59"},
                                           TextCase{60, "01:00"}, TextCase{530, "08:50"},
                                           TextCase{3599, "59:59"},
                                           // An hour and more: only minutes and seconds show.
                                           TextCase{3600, "00:00"}, TextCase{3725, "02:05"},
                                           // Fractions do not round up.
                                           TextCase{2.5f, "00:02"}, TextCase{59.9f, "00:59"},
                                           // Below zero the sign shifts the cut: "-00:00:01".
                                           TextCase{-1, ":00:0"}));

}  // namespace
