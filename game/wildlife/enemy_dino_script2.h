// EnemyDinoScript2: an enemy dinosaur that chases and attacks the player.
//
// For now only its class-wide signal; the behaviour comes with the wildlife.
#pragma once
#include "platform/core/world.h"

class EnemyDinoScript2 : public engine::Component {
    SAURHUNT_COMPONENT(EnemyDinoScript2)
public:
    // Raised by the player dinosaur's second attack; read on contact with the player.
    static inline bool Attacking = false;
};
