/*
 * Joins the shared enemy behaviour to the first traits row and this class's static flags.
 */
#include "game/wildlife/enemy_dino_script.h"

SAURHUNT_REFLECT(EnemyDinoScript) {
    ReflectEnemy(t, EnemyDinoTraits::First());
}

EnemyDinoScript::EnemyDinoScript() : EnemyDinoBehaviour(EnemyDinoTraits::First(), AttackNow, Attacking) {}
