/*
 * Moves the camera after its target once a frame and keeps no follow state of its own: the
 * transform's present yaw and height go into FollowStep::Next, and the pose set from the result is
 * where the next frame starts.
 */
#include "game/camera/follow_controller.h"

#include "game/camera/follow_step.h"
#include "platform/core/log.h"

using engine::Vector3;

SAURHUNT_REFLECT(FollowController) {
    t.Field("target", &FollowController::target);
    t.Field("distance", &FollowController::distance);
    t.Field("height", &FollowController::height);
    t.Field("rotationDamping", &FollowController::rotationDamping);
    t.Field("heightDamping", &FollowController::heightDamping);
}

void FollowController::Start() {
    if (!target) engine::Log(gameObject()->Path() + ": FollowController has no target; the camera stays put");
}

void FollowController::LateUpdate() {
    const engine::Transform* t = target.Get();
    if (!t) return;
    const Vector3 at = t->position();
    const FollowPose pose =
        FollowStep::Next(transform()->eulerAngles().y, transform()->position().y, t->eulerAngles().y, at,
                         distance, height, rotationDamping, heightDamping, engine::Time::deltaTime);
    transform()->SetPosition(pose.position);
    // Comes after SetPosition because the aim is taken from the camera's new place.
    transform()->LookAt(at, Vector3(0, 1, 0));
    FollowStep::ShowFocus(*gameObject(), t, 0);
}
