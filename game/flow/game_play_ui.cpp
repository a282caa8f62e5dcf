#include "game/flow/game_play_ui.h"

#include <cstdio>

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
    engine::Time::timeScale = 0;
    // The time scale as a short number: "Pause0" (std::to_chars of a float is missing from
    // some standard libraries, the web compiler's among them).
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(engine::Time::timeScale));
    engine::Log(std::string("Pause") + buf);
}

void GamePlayUI::UpdateScore() {}

void GamePlayUI::DisableMiniMap() {}
