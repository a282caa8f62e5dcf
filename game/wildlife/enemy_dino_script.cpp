#include "game/wildlife/enemy_dino_script.h"

SAURHUNT_REFLECT(EnemyDinoScript) { t.Static("Attacking", &EnemyDinoScript::Attacking); }
