#include "game/ui/ui_manager.h"

#include "game/core/game_manager.h"

SAURHUNT_REFLECT(UIManager) {}

void UIManager::Awake() { GameManager::UI = this; }

engine::Component* UIManager::GetUI(SCREEN_NAME /*sName*/) const { return nullptr; }
