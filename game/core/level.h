// Level: one level of the gameplay scene, its time allowance and where the player appears.
#pragma once
#include "platform/core/world.h"

class Level : public engine::Component {
    SAURHUNT_COMPONENT(Level)
public:
    // The level's time allowance in seconds (whole seconds, so that a continue's
    // LevelTime + 30 counts down to exactly 0).
    float LevelTime = 0;
    // The child named "PlayerSpawningPoint", found at creation; none when there is no such child.
    engine::Handle<engine::Transform> playerSpawningPoint;

    void Awake() override;
};
