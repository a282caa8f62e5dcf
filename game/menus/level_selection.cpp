#include "game/menus/level_selection.h"

SAURHUNT_REFLECT(LevelSelection) { t.Static("Complete", &LevelSelection::Complete); }
