#include "game/wildlife/enemy_dino_script1.h"

SAURHUNT_REFLECT(EnemyDinoScript1) { t.Static("Attacking", &EnemyDinoScript1::Attacking); }
