// UIManager: the scene's one switch between full-screen panels, published as GameManager::UI.
//
// Show(name) hides the panel shown last and activates the named one; only that one panel is
// hidden, others that are active stay so. Lookups scan UI_LIST from the front and the first
// match wins, so a second panel under the same name is never switched.
#pragma once
#include <vector>

#include "game/ui/screen_name.h"
#include "game/ui/ui_screen.h"
#include "platform/core/world.h"

class UIManager : public engine::Component {
    SAURHUNT_COMPONENT(UIManager)
public:
    // The panels of this scene, set in the scene.
    std::vector<engine::Handle<UIScreen>> UI_LIST;
    // The panel shown last, and the one shown before it.
    SCREEN_NAME CurrentScreen = SCREEN_NAME::MAIN_MENU;
    SCREEN_NAME LastScreen = SCREEN_NAME::MAIN_MENU;

    void Awake() override;
    // The menus show MAIN_MENU (status BEGIN); every other status shows GAME_PLAY.
    void Start() override;

    // A name no panel carries only moves CurrentScreen into LastScreen.
    void Show(SCREEN_NAME sName);
    // The first panel carrying `sName`, or none.
    UIScreen* GetUI(SCREEN_NAME sName) const;

private:
    // Show by the name's number, for button bindings and scripts ("arg": 3 is PAUSE).
    void ShowByNumber(int sName) { Show(static_cast<SCREEN_NAME>(sName)); }
};
