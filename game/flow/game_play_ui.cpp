/*
 * Turns a press of the pause button into a halted game by changing the timer's flag, the game
 * status, the visible screen and the time scale in one pass. The status check comes first, so a
 * second press while PAUSE stands changes nothing.
 */
#include "game/flow/game_play_ui.h"

#include <charconv>

#include "game/core/game_manager.h"
#include "game/flow/timer.h"
#include "game/ui/ui_manager.h"
#include "platform/core/log.h"

SAURHUNT_REFLECT(GamePlayUI) {
    t.Base<UIScreen>();
    t.Method("OnPauseButton", &GamePlayUI::OnPauseButton);
    t.Method("UpdateScore", &GamePlayUI::UpdateScore);
    t.Method("DisableMiniMap", &GamePlayUI::DisableMiniMap);
}

void GamePlayUI::OnEnable() {
    UIScreen::OnEnable();
}

void GamePlayUI::OnPauseButton() {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm || gm->gameStatus != GAME_STATUS::GAME_PLAY) return;
    if (Timer* timer = GameManager::TIMER.Get()) timer->IsPause = true;
    PlayButtonSound();
    gm->gameStatus = GAME_STATUS::PAUSE;
    if (UIManager* ui = GameManager::UI.Get()) ui->Show(SCREEN_NAME::PAUSE);
    // Waits in game time stand still from here, so resuming has to restore this scale as well as
    // the status and IsPause.
    engine::Time::timeScale = 0;
    // The shortest text that reads back as the same float: "Pause0".
    char buf[32];
    // to_chars writes no terminating zero, so the string below is built from the range up to the
    // returned end.
    auto end = std::to_chars(buf, buf + sizeof buf, engine::Time::timeScale).ptr;
    engine::Log("Pause" + std::string(buf, end));
}

void GamePlayUI::UpdateScore() {}

void GamePlayUI::DisableMiniMap() {}
