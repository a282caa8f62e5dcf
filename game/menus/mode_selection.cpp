/*
 * Registers the panel with UIScreen as its base, adding no fields.
 */
#include "game/menus/mode_selection.h"

SAURHUNT_REFLECT(ModeSelection) {
    t.Base<UIScreen>();
}
