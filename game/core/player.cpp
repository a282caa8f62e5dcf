/*
 * Registers the component on waking, replacing any Player registered earlier.
 */
#include "game/core/player.h"

#include "game/core/game_manager.h"

SAURHUNT_REFLECT(Player) {}

void Player::Awake() {
    GameManager::player = this;
}
