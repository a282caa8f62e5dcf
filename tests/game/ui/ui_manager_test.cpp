// The screen manager and its panels: switching by name, the names no panel carries, showing
// the current panel again, duplicate names, the choice at start, and the stock buttons.
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/core/scene_switch.h"
#include "game/flow/timer.h"
#include "platform/core/log.h"
#include "tests/game/core/game_fixture.h"

namespace {

// Checks how UIManager finds, shows and hides panels, and what the stock buttons on a panel
// change. Most tests register panels through Panel, which fills UI_LIST, then call Show, Start or
// a button and read the active flags, CurrentScreen and LastScreen. Game status, the timer's pause
// flag and the global time scale are shared state that the panels alter as well, so tests set them
// to a telling value before the step they check.
struct UIManagerTest : gametest::GameWorld {
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;

    void SetUp() override {
        // Play is the starting status; tests that need another one write gm->gameStatus
        // themselves.
        gm = MakeGameManager(GAME_STATUS::GAME_PLAY);
        ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
    }
    // Registers the panel by hand, so the order of calls is the order in UI_LIST, which settles
    // which of two equal names is found. The active flag sets just the state before the first
    // Show.
    UIScreen* Panel(const std::string& name, SCREEN_NAME screen, bool active = true) {
        engine::GameObject* o = engine::GameObject::Create(name);
        auto* s = o->AddComponent<UIScreen>();
        s->Name = screen;
        ui->UI_LIST.push_back(s);
        o->SetActive(active);
        return s;
    }
};

TEST_F(UIManagerTest, RegistersAndSwitchesPanels) {
    EXPECT_EQ(GameManager::UI.Get(), ui);
    UIScreen* play = Panel("Play", SCREEN_NAME::GAME_PLAY);
    UIScreen* pause = Panel("Pause", SCREEN_NAME::PAUSE, false);
    UIScreen* over = Panel("Over", SCREEN_NAME::GAME_OVER);

    ui->Show(SCREEN_NAME::GAME_PLAY);
    // Play is the current panel by now, so it is the one to be hidden. Current goes from GAME_PLAY
    // to PAUSE, and last becomes GAME_PLAY.
    ui->Show(SCREEN_NAME::PAUSE);
    EXPECT_FALSE(play->gameObject()->activeSelf());
    EXPECT_TRUE(pause->gameObject()->activeSelf());
    // Only the panel shown last is hidden.
    EXPECT_TRUE(over->gameObject()->activeSelf());
    EXPECT_EQ(ui->CurrentScreen, SCREEN_NAME::PAUSE);
    EXPECT_EQ(ui->LastScreen, SCREEN_NAME::GAME_PLAY);
    EXPECT_EQ(ui->GetUI(SCREEN_NAME::GAME_OVER), over);

    // A name no panel carries moves only the last name.
    ui->Show(SCREEN_NAME::SETTINGS);
    EXPECT_EQ(ui->CurrentScreen, SCREEN_NAME::PAUSE);
    // Last went from GAME_PLAY to PAUSE, the same as current, so after a failed Show the earlier
    // screen's name is gone.
    EXPECT_EQ(ui->LastScreen, SCREEN_NAME::PAUSE);
    EXPECT_TRUE(pause->gameObject()->activeSelf());
    EXPECT_EQ(ui->GetUI(SCREEN_NAME::SELECTION_MENU), nullptr);
}

TEST_F(UIManagerTest, ShowingTheCurrentPanelAgainStopsTimeAgain) {
    UIScreen* pause = Panel("Pause", SCREEN_NAME::PAUSE, false);
    pause->isTimeScaleSetZero = true;
    ui->Show(SCREEN_NAME::PAUSE);
    EXPECT_EQ(engine::Time::timeScale, 0);
    // Put back by hand, since the 0 left by the first Show would otherwise pass the second check
    // without any work done.
    engine::Time::timeScale = 1;
    ui->Show(SCREEN_NAME::PAUSE);
    EXPECT_EQ(engine::Time::timeScale, 0);
    // The panel is both the one to hide and the one to show here, and it has to end up shown.
    EXPECT_TRUE(pause->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, TheFirstOfTwoPanelsWithOneNameWins) {
    UIScreen* first = Panel("First", SCREEN_NAME::PAUSE, false);
    UIScreen* second = Panel("Second", SCREEN_NAME::PAUSE, false);
    ui->Show(SCREEN_NAME::PAUSE);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(ui->GetUI(SCREEN_NAME::PAUSE), first);
}

TEST_F(UIManagerTest, StartShowsTheMenuOnlyAtTheMenus) {
    UIScreen* menu = Panel("Menu", SCREEN_NAME::MAIN_MENU, false);
    UIScreen* play = Panel("Play", SCREEN_NAME::GAME_PLAY, false);
    for (auto [status, shown] : std::vector<std::pair<GAME_STATUS, UIScreen*>>{
             {GAME_STATUS::BEGIN, menu}, {GAME_STATUS::SELECTION, play}, {GAME_STATUS::GAME_PLAY, play}}) {
        // The same manager is started three times, so both panels are switched off first; a panel
        // left on by the round before would pass the check.
        menu->gameObject()->SetActive(false);
        play->gameObject()->SetActive(false);
        gm->gameStatus = status;
        ui->Start();
        EXPECT_EQ(ui->CurrentScreen, shown->Name) << static_cast<int>(status);
        EXPECT_TRUE(shown->gameObject()->activeSelf()) << static_cast<int>(status);
    }
}

TEST_F(UIManagerTest, StockResumeAndMenuButtons) {
    UIScreen* play = Panel("Play", SCREEN_NAME::GAME_PLAY, false);
    UIScreen* pause = Panel("Pause", SCREEN_NAME::PAUSE, false);
    auto* timer = engine::GameObject::Create("Timer")->AddComponent<Timer>();
    ui->Show(SCREEN_NAME::PAUSE);
    // Pausing is built by hand in three places, the timer, the game status and the time scale.
    // Resuming has to undo all three as well as swap the panels.
    timer->IsPause = true;
    gm->gameStatus = GAME_STATUS::PAUSE;
    engine::Time::timeScale = 0;

    pause->OnResumeButton();
    EXPECT_FALSE(timer->IsPause);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_TRUE(play->gameObject()->activeSelf());
    EXPECT_FALSE(pause->gameObject()->activeSelf());

    // Neither 0 nor 1, so the 1 expected below must have been written by the menu button.
    engine::Time::timeScale = 0.01f;
    play->OnMenuButton();
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::BEGIN);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(UIManagerTest, LeavingForASceneTheBuildLacksStaysWithOneLogLine) {
    engine::LogCapture log;
    EXPECT_FALSE(SceneSwitch::Load("NoSuchScene"));
    // A relative path is refused like an unknown name, even though its last part looks like a
    // scene.
    EXPECT_FALSE(SceneSwitch::Load("../scenes/GamePlay"));
    // Gives a scene change that was queued by mistake the time to happen. The same manager still
    // being registered shows that the scene stayed.
    Frames(2);
    EXPECT_EQ(GameManager::UI.Get(), ui);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find("\"NoSuchScene\" is not in this build"), std::string::npos);
}

}  // namespace
