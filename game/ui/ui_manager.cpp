/*
 * Switches full-screen panels by name. Awake publishes the manager, Start picks the first panel
 * from the game status, and Show hides the previous panel before activating the next.
 */
#include "game/ui/ui_manager.h"

#include "game/core/game_manager.h"

SAURHUNT_REFLECT(UIManager) {
    t.Field("UI_LIST", &UIManager::UI_LIST);
    t.Field("CurrentScreen", &UIManager::CurrentScreen);
    t.Field("LastScreen", &UIManager::LastScreen);
    t.Method("Show", &UIManager::ShowByNumber);
}

void UIManager::Awake() {
    GameManager::UI = this;
    CurrentScreen = SCREEN_NAME::MAIN_MENU;
}

void UIManager::Start() {
    GameManager* gm = GameManager::Instance().Get();
    // A scene without a game manager counts as the menus.
    const bool atMenus = !gm || gm->gameStatus == GAME_STATUS::BEGIN;
    Show(atMenus ? SCREEN_NAME::MAIN_MENU : SCREEN_NAME::GAME_PLAY);
}

void UIManager::Show(SCREEN_NAME sName) {
    // Written before the lookup, so after an unknown name both fields hold the same panel.
    LastScreen = CurrentScreen;
    UIScreen* next = GetUI(sName);
    if (!next) return;
    CurrentScreen = next->Name;
    // A last panel whose object is gone is skipped.
    if (UIScreen* last = GetUI(LastScreen)) last->HideScreen();
    // Activation follows hiding because both may be the same panel, as when Start shows MAIN_MENU;
    // the reverse order would leave it inactive.
    next->gameObject()->SetActive(true);
}

UIScreen* UIManager::GetUI(SCREEN_NAME sName) const {
    for (const engine::Handle<UIScreen>& screen : UI_LIST)
        if (UIScreen* s = screen.Get(); s && s->Name == sName) return s;
    return nullptr;
}
