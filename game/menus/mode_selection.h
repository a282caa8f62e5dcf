// ModeSelection: the MODE_SELECTION panel; everything it does is the screen's own.
#pragma once
#include "game/ui/ui_screen.h"

class ModeSelection : public UIScreen {
    SAURHUNT_COMPONENT(ModeSelection)
};
