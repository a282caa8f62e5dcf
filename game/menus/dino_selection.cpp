#include "game/menus/dino_selection.h"

SAURHUNT_REFLECT(DinoSelection) { t.Static("skinCounter", &DinoSelection::skinCounter); }
