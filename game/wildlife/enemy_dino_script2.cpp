/*
 * Joins the shared enemy behaviour to the third traits row and this class's static flags.
 */
#include "game/wildlife/enemy_dino_script2.h"

SAURHUNT_REFLECT(EnemyDinoScript2) {
    ReflectEnemy(t, EnemyDinoTraits::Third());
}

EnemyDinoScript2::EnemyDinoScript2() : EnemyDinoBehaviour(EnemyDinoTraits::Third(), AttackNow, Attacking) {}
