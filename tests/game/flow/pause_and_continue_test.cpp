// The game-over, pause and in-play screens: the pause cycle, the pause button outside play,
// the loss and the rewarded continue.
#include <gtest/gtest.h>

#include "game/flow/game_over.h"
#include "game/flow/game_pause.h"
#include "game/flow/game_play_ui.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using engine::Time;

// Plays the pause button, the loss and the rewarded continue by calling the screens' own handlers
// and stepping frames by hand. The base fixture lists an in-play screen and a hidden pause screen
// with the UI, and ContinueTest adds a game-over screen that is raised by the panel or switched on
// directly. The cases check the state these screens share: the game status, the time scale and the
// timer. Order matters, as a resume follows a pause and a continue follows a loss.
struct PauseAndContinueTest : gametest::FlowWorld {
    GamePlayUI* play = nullptr;
    GamePause* pause = nullptr;

    PauseAndContinueTest() {
        engine::GameObject* p = engine::GameObject::Create("InPlay");
        play = p->AddComponent<GamePlayUI>();
        play->Name = SCREEN_NAME::GAME_PLAY;
        engine::GameObject* q = engine::GameObject::Create("Pause");
        // Showing this screen stops time, so it is hidden before the first frame and the cases
        // start with time running.
        q->SetActive(false);
        pause = q->AddComponent<GamePause>();
        pause->Name = SCREEN_NAME::PAUSE;
        ui->UI_LIST = {play, pause};
        Frames(1);
    }
};

TEST_F(PauseAndContinueTest, PauseCycleStopsTimeAndTheTimerAndResumeUndoesIt) {
    engine::LogCapture log;
    play->OnPauseButton();
    EXPECT_TRUE(timer->IsPause);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::PAUSE);
    EXPECT_TRUE(pause->gameObject()->activeSelf());
    EXPECT_FALSE(play->gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(log.Contains("Pause0"));
    // Two frames pass at scale 0 to show that no per-frame code sets time going again.
    Frames(2);
    EXPECT_EQ(Time::timeScale, 0);

    pause->OnResumeButton();
    EXPECT_FALSE(timer->IsPause);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(play->gameObject()->activeSelf());
    EXPECT_FALSE(pause->gameObject()->activeSelf());

    // Shown a second time the pause screen stops time again.
    ui->Show(SCREEN_NAME::PAUSE);
    EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(PauseAndContinueTest, PauseButtonOutsidePlayDoesNothing) {
    for (GAME_STATUS status : {GAME_STATUS::PAUSE, GAME_STATUS::GAME_OVER, GAME_STATUS::BEGIN}) {
        engine::LogCapture log;
        gm->gameStatus = status;
        play->OnPauseButton();
        EXPECT_EQ(gm->gameStatus, status);
        EXPECT_FALSE(timer->IsPause);
        EXPECT_FALSE(pause->gameObject()->activeSelf());
        EXPECT_EQ(Time::timeScale, 1);
        // The refused press must also leave out the "Pause0" line that a working one logs.
        EXPECT_TRUE(log.Lines().empty());
    }
}

struct ContinueTest : PauseAndContinueTest {
    GameOver* over = nullptr;
    engine::Slider* slider = nullptr;
    engine::Image* health = nullptr;

    ContinueTest() {
        engine::GameObject* bar = engine::GameObject::Create("HealthBar");
        health = bar->AddComponent<engine::Image>();
        // Nearly empty, so that the full bar expected after the continue has to come from a
        // refill.
        health->SetFillAmount(0.01f);
        engine::GameObject* s = engine::GameObject::Create("Slider");
        slider = s->AddComponent<engine::Slider>();
        slider->maxValue = 100;
        slider->SetValue(0);
        engine::GameObject* f = engine::GameObject::Create("Fail");
        f->SetActive(false);
        over = f->AddComponent<GameOver>();
        over->Name = SCREEN_NAME::GAME_OVER;
        over->healthSlider = slider;
        over->PlayerHealth = bar;
    }
};

TEST_F(ContinueTest, LossMarksTheStatusOnceAndTheContinueOnLevelThreePlaysOn) {
    MakePanel(3);
    panel->FailPanel = over->gameObject();
    gm->currentLevel = 3;
    // Starts true so that the loss can be seen to clear it before the continue sets it again.
    GameManager::isVideoShown = true;
    GamePlayPanel::GameOver = true;  // the dinosaur died
    Frames(2);
    EXPECT_TRUE(over->gameObject()->activeSelf());
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    EXPECT_FALSE(GameManager::isVideoShown);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);

    over->OnRewardedVideoAdCompletedGameOverStop();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_TRUE(GameManager::isVideoShown);
    EXPECT_EQ(timer->RemainingTime, 210);
    EXPECT_TRUE(timer->IsCounting());
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    EXPECT_FALSE(over->gameObject()->activeSelf());
    EXPECT_TRUE(play->gameObject()->activeSelf());
    EXPECT_EQ(health->fillAmount(), 1);

    // The level goes on: no fail on the next frames, and the timer counts on its own.
    RunReal(1.05);
    EXPECT_FALSE(over->gameObject()->activeSelf());
    EXPECT_FALSE(GamePlayPanel::GameOver);
    EXPECT_EQ(Time::timeScale, 1);
    // The 1.05 s run covers one whole-second step of the timer but not a second one, so 210
    // becomes 209.
    EXPECT_EQ(timer->RemainingTime, 209);
    EXPECT_GT(panel->mapTime, 200);

    // Shown again in the same scene, the screen does not mark the loss again.
    gm->gameStatus = GAME_STATUS::GAME_PLAY;
    // The status was put back to play by hand, so a second marking would show up as GAME_OVER.
    over->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
}

TEST_F(ContinueTest, TimerRunningOutAfterTheContinueLosesTheLevelAgain) {
    gm->currentLevel = 1;
    controller->levels[0]->LevelTime = 0;  // the continue gives exactly 30 s
    over->gameObject()->SetActive(true);
    Frames(1);
    over->OnRewardedVideoAdCompletedGameOverStop();
    EXPECT_EQ(timer->RemainingTime, 30);
    // Thirty steps take 30 s and the game-over sequence waits 0.2 s more, so the status changes at
    // about 30.2 s, inside this run.
    RunReal(30.5);
    EXPECT_EQ(timer->RemainingTime, 0);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
}

}  // namespace
