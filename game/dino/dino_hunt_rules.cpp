/*
 * Supplies the fan of target rays and moves the prey and health bars by one frame, each result
 * resting on the arguments alone.
 */
#include "game/dino/dino_hunt_rules.h"

using engine::Vector3;

const std::array<TargetRay, 9>& DinoHuntRules::TargetRays() {
    static const std::array<TargetRay, 9> rays = {{
        {RayOrigin::Cube, Vector3(0, 0, 1)},
        {RayOrigin::Cube, Vector3(-1, 0, 0)},
        {RayOrigin::Cube, Vector3(1, 0, 0)},
        {RayOrigin::Cube2, Vector3(-5, 0, 2)},
        {RayOrigin::Cube2, Vector3(-10, 0, 10)},
        {RayOrigin::Cube2, Vector3(-5, 0, 10)},
        {RayOrigin::Cube2, Vector3(2, 0, 5)},
        {RayOrigin::Cube2, Vector3(10, 0, 10)},
        {RayOrigin::Cube2, Vector3(5, 0, 2)},
    }};
    return rays;
}

float DinoHuntRules::EatStep(float fill, float distance, float dt) {
    if (distance > kEatRange) return fill;
    return fill - kEatRate * dt;
}

// The ceiling is tested before the step, not after it, so a health of 0.999 with a dt of 0.1 ends
// at 1.002.
float DinoHuntRules::Regenerate(float health, float dt) {
    return health <= kRegenCeiling ? health + kRegenRate * dt : health;
}
