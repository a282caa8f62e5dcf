// Where the run stands: menus, a running level, won, lost, paused or leaving for selection.
#pragma once
#include "platform/core/reflect.h"

enum class GAME_STATUS : int {
    BEGIN = 0,
    GAME_OVER = 1,
    SUCCESS = 2,
    PAUSE = 3,
    GAME_PLAY = 4,
    SELECTION = 5,
};

SAURHUNT_ENUM(GAME_STATUS, {"BEGIN", GAME_STATUS::BEGIN}, {"GAME_OVER", GAME_STATUS::GAME_OVER},
              {"SUCCESS", GAME_STATUS::SUCCESS}, {"PAUSE", GAME_STATUS::PAUSE},
              {"GAME_PLAY", GAME_STATUS::GAME_PLAY}, {"SELECTION", GAME_STATUS::SELECTION})
