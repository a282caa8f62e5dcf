#include "game/core/game_controller.h"

#include <algorithm>
#include <string>

#include "game/core/game_manager.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/timer.h"
#include "platform/core/log.h"

SAURHUNT_REFLECT(GameController) {
    t.Field("levels", &GameController::levels);
    t.Field("dinos", &GameController::dinos);
    t.Method("CompleteLevel", &GameController::CompleteLevel);
    t.Method("GameOver", &GameController::GameOver);
}

// Registration happens in Awake so that CONTROLLER is already set when this object's Start runs.
void GameController::Awake() {
    GameManager::CONTROLLER = this;
}

void GameController::Start() {
    GameManager& gm = *GameManager::Instance();
    // Results are cleared before the early returns below, so this happens whatever the status or
    // selection.
    gm.levelStars = 0;
    gm.levelRemainingTime = 0;
    // A scene opened straight from the menus (or a test) keeps the dinosaurs it was saved with.
    if (gm.gameStatus != GAME_STATUS::GAME_PLAY) return;
    if (gm.selectedGun < 1 || gm.selectedGun > 3) return;
    if (dinos.size() != 3) {
        engine::Log("GameController on " + gameObject()->Path() + ": dinos must list 3 dinosaurs, it lists " +
                    std::to_string(dinos.size()));
        return;
    }
    // With selectedGun 2, entry 1 is switched on and entries 0 and 2 off; empty entries are
    // skipped.
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* dino = dinos[i].Get()) dino->SetActive(i == gm.selectedGun - 1);
}

engine::Sequence GameController::CompleteLevel() {
    co_await engine::WaitForSeconds(2.0f);
    GameManager& gm = *GameManager::Instance();
    // The seconds left on the clock the player saw, the panel's (the level timer runs only
    // after a continue); truncation toward zero: 12.9 s left is recorded as 12.
    if (const GamePlayPanel* panel = GamePlayPanel::Current())
        gm.levelRemainingTime = std::max(panel->ClockLeft(), 0);
    else
        gm.levelRemainingTime = static_cast<int>(GameManager::TIMER->RemainingTime);
    gm.gameStatus = GAME_STATUS::SUCCESS;
}

engine::Sequence GameController::GameOver() {
    co_await engine::WaitForSeconds(0.2f);
    GameManager& gm = *GameManager::Instance();
    // Checked after the wait, so a status that changed during it is not overwritten.
    if (gm.gameStatus == GAME_STATUS::GAME_PLAY) gm.gameStatus = GAME_STATUS::GAME_OVER;
}
