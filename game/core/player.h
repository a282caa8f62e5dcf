// Player: marks the player's scene object and registers it as GameManager::player.
#pragma once
#include "platform/core/world.h"

class Player : public engine::Component {
    SAURHUNT_COMPONENT(Player)
public:
    void Awake() override;
};
