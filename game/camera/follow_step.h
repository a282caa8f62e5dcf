// FollowStep: the damped follow that both follow cameras run after animation each frame.
// Pure, so the short-way turn and the clamped damping can be checked without a world.
#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

struct FollowPose {
    float yaw = 0;     // degrees about the vertical
    float height = 0;  // world y
    engine::Vector3 position{0};
};

struct FollowStep {
    // From the camera's yaw and height towards those behind the target: the yaw takes the
    // shorter way round; both factors (damping x dt) are clamped to [0, 1].
    static FollowPose Next(float cameraYaw, float cameraHeight, float targetYaw,
                           const engine::Vector3& targetPosition, float distance, float height,
                           float rotationDamping, float heightDamping, float dt);
    // Tells the camera on `cameraObject` (if any) what it shows and the height it looks at
    // above it, so the renderer keeps the line of sight clear and outlines the target where
    // something covers it. Drawing only: the follow itself is unchanged.
    static void ShowFocus(engine::GameObject& cameraObject, const engine::Transform* target,
                          float lookHeight);
};
