// EnemyAttackVolume: the trigger volume with which an enemy dinosaur hurts the player.
//
// The volume (the Collider on the same object, tagged "enemyDinos") takes part only while
// the enemy's animator plays one of `attackStates`; so every attack is a new overlap with a
// player standing in reach, and each one costs the player health once.
#pragma once
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

class EnemyAttackVolume final : public engine::Component {
    SAURHUNT_COMPONENT(EnemyAttackVolume)
public:
    engine::Handle<engine::Animator> animator;
    std::vector<std::string> attackStates;  // full state names

    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Handle<engine::Collider>> colliders_;
    bool Attacking() const;
};
