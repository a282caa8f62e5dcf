// The game mode picks the gameplay scene ("GamePlay" or "GameAssault") and the unlock counter.
#pragma once
#include "platform/core/reflect.h"

enum class GAME_MODE : int {
    Sniper = 0,
    Assault = 1,
};

SAURHUNT_ENUM(GAME_MODE, {"Sniper", GAME_MODE::Sniper}, {"Assault", GAME_MODE::Assault})
