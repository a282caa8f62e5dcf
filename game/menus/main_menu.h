// MainMenu: the menu scene's MAIN_MENU panel. Play leads to the shop, more games opens the
// maker's developer page, and the settings button flips the settings panel.
#pragma once
#include "game/ui/ui_screen.h"

class MainMenu : public UIScreen {
    SAURHUNT_COMPONENT(MainMenu)
public:
    engine::Handle<engine::GameObject> settingsObject;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPlayButton();
    void OnMoreGamesbutton();
    void OnRateUsButton();
    void OnSettingsButton();
};
