// UIScreen: a full-screen panel that the screen manager switches by its Name, and the base
// of the game's panels. It offers the three stock buttons (menu, restart, resume) and can
// stop game time whenever it is shown.
#pragma once
#include "game/ui/screen_name.h"
#include "game/ui/ui_screen_animation.h"
#include "platform/core/world.h"

class UIScreen : public engine::Component {
    SAURHUNT_COMPONENT(UIScreen)
public:
    SCREEN_NAME Name = SCREEN_NAME::MAIN_MENU;
    // The show/hide animation on the same object, found at creation; none shows at once.
    engine::Handle<UIScreenAnimation> tweenBehaviour;
    // Game time stops (time scale 0) each time the panel is enabled.
    bool isTimeScaleSetZero = false;

    void Awake() override;
    // Derived panels call this first from their own.
    void OnEnable() override;

    // Hides this panel (through its animation when it has one).
    void HideScreen();

    // Time scale 1, click, BEGIN, load "Menu".
    virtual void OnMenuButton();
    // Time scale 1, click, GAME_PLAY, load the scene being played again.
    virtual void OnRestartButton();
    // The level timer goes on, click, GAME_PLAY, time scale 1, the GAME_PLAY panel shows.
    virtual void OnResumeButton();

protected:
    // The game manager's click sound, when there is one.
    static void PlayButtonSound();
};
