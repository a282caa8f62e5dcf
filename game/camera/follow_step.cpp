/*
 * Computes one frame of damped following and hands the camera its focus, storing nothing between
 * calls.
 */
#include "game/camera/follow_step.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

using engine::Vector3;
namespace M = engine::Math;

FollowPose FollowStep::Next(float cameraYaw, float cameraHeight, float targetYaw,
                            const Vector3& targetPosition, float distance, float height,
                            float rotationDamping, float heightDamping, float dt) {
    FollowPose out;
    // With damping 3 and dt 0.02 the factor is 0.06, so yaw 350 heading for 10 turns 1.2 degrees,
    // up through 360.
    out.yaw = M::LerpAngle(cameraYaw, targetYaw, M::Clamp01(rotationDamping * dt));
    out.height = M::Lerp(cameraHeight, targetPosition.y + height, M::Clamp01(heightDamping * dt));
    const Vector3 behind = M::AngleAxis(out.yaw, Vector3(0, 1, 0)) * Vector3(0, 0, 1);
    out.position = targetPosition - behind * distance;
    // The offset behind the target is horizontal, so y is the target's own until the damped height
    // replaces it.
    out.position.y = out.height;
    return out;
}

void FollowStep::ShowFocus(engine::GameObject& cameraObject, const engine::Transform* target,
                           float lookHeight) {
    engine::Camera* camera = cameraObject.GetComponent<engine::Camera>();
    if (!camera) return;
    camera->focus = const_cast<engine::Transform*>(target);
    camera->focusHeight = lookHeight;
}
