// EnemyDinoScript: the first enemy dinosaur class (the sail-backed hunter).
//
// The behaviour is EnemyDinoBehaviour's; this class gives it its row of EnemyDinoTraits and
// keeps the class's own two shared flags, which live for the whole run.
#pragma once
#include "game/wildlife/enemy_dino_behaviour.h"

class EnemyDinoScript final : public EnemyDinoBehaviour {
    SAURHUNT_COMPONENT(EnemyDinoScript)
public:
    EnemyDinoScript();

    // The class may start a new attack; re-armed by the class's state behaviour.
    static inline bool AttackNow = true;
    // Raised by the player dinosaur's second attack; read on contact with the player.
    static inline bool Attacking = false;
};
