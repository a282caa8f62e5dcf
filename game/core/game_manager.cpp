#include "game/core/game_manager.h"

#include "game/core/game_controller.h"
#include "game/core/player.h"
#include "game/flow/timer.h"
#include "game/ui/ui_manager.h"

SAURHUNT_REFLECT(GameManager) {
    t.Field("currentLevel", &GameManager::currentLevel);
    t.Field("levelRemainingTime", &GameManager::levelRemainingTime);
    t.Field("gameStatus", &GameManager::gameStatus);
    t.Field("isSound", &GameManager::isSound);
    t.Field("levelStars", &GameManager::levelStars);
    t.Field("GameMode", &GameManager::GameMode);
    t.Field("selectedGun", &GameManager::selectedGun);
    t.Field("mode", &GameManager::mode);
    t.Field("buttonSound", &GameManager::buttonSound);
    t.Static("m_instance", &GameManager::m_instance);
    t.Static("UI", &GameManager::UI);
    t.Static("TIMER", &GameManager::TIMER);
    t.Static("CONTROLLER", &GameManager::CONTROLLER);
    t.Static("player", &GameManager::player);
    t.Static("isVideoShown", &GameManager::isVideoShown);
    t.Method("OnRewardedVideoAdCompleted", &GameManager::OnRewardedVideoAdCompleted);
}

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
}

void GameManager::OnRewardedVideoAdCompleted() {
    // Outside a scene with a screen manager (or before one registers) there is no shop to pay.
    UIManager* ui = UI.Get();
    if (!ui) return;
    engine::Component* shop = ui->GetUI(SCREEN_NAME::SELECTION_MENU);
    if (!shop) return;
    // Only the selection panel has the reward handler; another panel under that name gets
    // nothing.
    engine::CallMethod(*shop, "OnRewardedVideoCompletedShop");
}
