// EnemyDinoScript2: the third enemy dinosaur class (the club-tailed one): finds the player by its "Diloa"
// collider, chases it from any distance and always picks among attacks 1 to 4; its bar has no container to
// show or hide.
//
// The behaviour is EnemyDinoBehaviour's; this class gives it its row of EnemyDinoTraits and
// keeps the class's own two shared flags, which live for the whole run.
#pragma once
#include "game/wildlife/enemy_dino_behaviour.h"

class EnemyDinoScript2 final : public EnemyDinoBehaviour {
    SAURHUNT_COMPONENT(EnemyDinoScript2)
public:
    EnemyDinoScript2();

    // The class may start a new attack; re-armed by the class's state behaviour.
    static inline bool AttackNow = true;
    // Raised by the player dinosaur's second attack; read on contact with the player.
    static inline bool Attacking = false;
};
