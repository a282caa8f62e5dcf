// GamePause: the pause screen. Game time stops whenever it is shown.
#pragma once
#include "game/ui/ui_screen.h"

class GamePause : public UIScreen {
    SAURHUNT_COMPONENT(GamePause)
public:
    void Start() override;
    void OnEnable() override;
    // Waits 1 s of game time.
    engine::Sequence ad();
};
