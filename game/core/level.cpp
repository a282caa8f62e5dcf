/*
 * Looks up the level's spawn point by child name when its object wakes.
 */
#include "game/core/level.h"

SAURHUNT_REFLECT(Level) {
    t.Field("LevelTime", &Level::LevelTime);
    t.Field("playerSpawningPoint", &Level::playerSpawningPoint);
}

void Level::Awake() {
    playerSpawningPoint = transform()->Find("PlayerSpawningPoint");
}
