/*
 * Joins the shared enemy behaviour to the second traits row and this class's static flags.
 */
#include "game/wildlife/enemy_dino_script1.h"

SAURHUNT_REFLECT(EnemyDinoScript1) {
    ReflectEnemy(t, EnemyDinoTraits::Second());
}

EnemyDinoScript1::EnemyDinoScript1() : EnemyDinoBehaviour(EnemyDinoTraits::Second(), AttackNow, Attacking) {}
