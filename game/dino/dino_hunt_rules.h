// DinoHuntRules: the hunting and vitals decisions of the player dinosaurs as pure functions
// and constants, so the ray fan, the ranges and the bars can be checked without a world.
#pragma once
#include <array>

#include "platform/core/math.h"

// Which ray marker a target ray starts from.
enum class RayOrigin { Cube, Cube2 };

struct TargetRay {
    RayOrigin origin;
    engine::Vector3 localDirection;  // in the dinosaur's own space; only its direction counts
};

struct DinoHuntRules {
    // The nine target rays in the order they are cast; a later ray that hits prey replaces
    // the lock of an earlier one.
    static const std::array<TargetRay, 9>& TargetRays();
    static constexpr float kRayLength = 30;
    // A locked prey shows its panel within this distance and hides it beyond.
    static constexpr float kLockRange = 24;
    // The prey bar drains only within this distance of a living target.
    static constexpr float kEatRange = 15;
    static constexpr float kEatRate = 0.2f;         // prey bar per second of eating
    static constexpr float kMealDone = 0.01f;       // prey bar at or below this: the meal is complete
    static constexpr float kRegenRate = 0.03f;      // health per second
    static constexpr float kRegenCeiling = 0.999f;  // regeneration only at or below this
    static constexpr float kEnemyHit = 0.05f;       // health lost per "enemyDinos" overlap
    static constexpr float kFacingLockSeconds = 2;  // facing lock after an accepted attack order
    static constexpr float kAttackResetSeconds = 0.5f;

    // Whether a living target at `distance` keeps the prey panel shown.
    static bool PanelShownAt(float distance) { return distance <= kLockRange; }
    // The prey bar after one frame of eating; `distance` < 0 means the target is gone (no
    // distance test).
    static float EatStep(float fill, float distance, float dt);
    // Health after one frame of regeneration.
    static float Regenerate(float health, float dt);
};
