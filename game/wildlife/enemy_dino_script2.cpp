#include "game/wildlife/enemy_dino_script2.h"

SAURHUNT_REFLECT(EnemyDinoScript2) { t.Static("Attacking", &EnemyDinoScript2::Attacking); }
