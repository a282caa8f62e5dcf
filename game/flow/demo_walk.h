// DemoWalk: walks the player dinosaur in the headless demo, the way a player holding a
// gamepad stick would: forward all the time, turning for a while every few seconds so the
// walk curves round instead of leaving the map.
#pragma once
#include "platform/core/world.h"

class DemoWalk : public engine::Component {
    SAURHUNT_COMPONENT(DemoWalk)
public:
    // "Vertical" held all the time.
    float forward = 1;
    // "Horizontal" held while turning.
    float turn = 0.6f;
    // One round: this long straight on, then turnSeconds turning (game time).
    float straightSeconds = 3;
    float turnSeconds = 1.5f;

    void Update() override;
    void OnDisable() override;

private:
    float clock_ = 0;
};
