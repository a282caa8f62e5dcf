// AutoplayView: what the autoplay bot may perceive of the world, and nothing else: which
// scene is up, which objects are shown, bars and texts on screen, where the player dinosaur,
// the prey and the enemy dinosaurs are, and the saved progress. It only reads.
#pragma once
#include <string>
#include <vector>

#include "platform/core/world.h"

class DinoController;

namespace saurhunt {

struct SeenCreature {
    engine::Vector3 position{0};
    const engine::GameObject* object = nullptr;
    float health = 1;  // enemy dinosaurs: the fill of their health bar
};

class AutoplayView {
public:
    explicit AutoplayView(engine::World& world) : world_(world) {}

    std::string SceneName() const;
    engine::GameObject* Object(const std::string& path) const;
    // Shown: the object is there and active in the hierarchy.
    bool Shown(const std::string& path) const;
    float Fill(const std::string& path, float missing = 0) const;
    std::string TextOf(const std::string& path) const;

    // The player dinosaur that plays (the active one of the three), or none.
    DinoController* Player() const;
    // Living prey (tagged "enemy", not dead) and enemy dinosaurs that still fight.
    std::vector<SeenCreature> Prey() const;
    std::vector<SeenCreature> Enemies() const;

    // A full-screen ad is up, and whether the player may close it now.
    bool AdShowing() const;
    bool AdClosable() const;

    // Seconds of real time since the run began.
    double Clock() const;

private:
    engine::World& world_;
};

}  // namespace saurhunt
