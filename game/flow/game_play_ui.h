// GamePlayUI: the in-play screen. Its pause button pauses the level timer, sets PAUSE, shows
// the pause screen and stops game time; outside GAME_PLAY it does nothing at all.
#pragma once
#include "game/ui/ui_screen.h"

class GamePlayUI : public UIScreen {
    SAURHUNT_COMPONENT(GamePlayUI)
public:
    void OnEnable() override;
    void OnPauseButton();
    // Nothing to do in this game.
    void UpdateScore();
    void DisableMiniMap();
};
