// GameController: the level controller of a gameplay scene. At start it switches on the
// chosen dinosaur; it makes the two closing sequences of a level (won, lost).
#pragma once
#include <vector>

#include "game/core/level.h"
#include "platform/core/world.h"

class GameController : public engine::Component {
    SAURHUNT_COMPONENT(GameController)
public:
    // One Level per level number, in order (index = level number - 1).
    std::vector<engine::Handle<Level>> levels;
    // The three player dinosaurs in selectedGun order: dilo_cs, comp_cs, rex_cs.
    std::vector<engine::Handle<engine::GameObject>> dinos;

    void Awake() override;
    void Start() override;

    // Fresh sequences that do nothing until the caller runs them on its own object.
    // Won: 2 s of game time later, record the timer's whole seconds left and set SUCCESS.
    engine::Sequence CompleteLevel();
    // Lost: 0.2 s of game time later, GAME_PLAY becomes GAME_OVER (any other status stays).
    engine::Sequence GameOver();
};
