#include "game/flow/game_play_panel.h"

SAURHUNT_REFLECT(GamePlayPanel) {
    t.Static("animalsToKill", &GamePlayPanel::animalsToKill);
    t.Static("LevelIsComplete", &GamePlayPanel::LevelIsComplete);
    t.Static("GameOver", &GamePlayPanel::GameOver);
}
