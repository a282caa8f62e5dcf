/*
 * Turns a jump height into a launch speed on state entry, and leaves the body alone when the
 * height or the gravity gives nothing to work with.
 */
#include "game/dino/dino_jump_lift.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

void DinoJumpLift::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*stateInfo*/,
                                int /*layerIndex*/) {
    engine::Rigidbody* body = animator.GetComponent<engine::Rigidbody>();
    if (!body) return;
    const float height = animator.GetFloat("JumpHeight");
    const float g = std::fabs(engine::Physics::gravity().y);
    if (height <= 0 || g <= 0) return;
    engine::Vector3 v = body->velocity();
    // With gravity 40 and height 5 this is 20; x and z keep their speed.
    v.y = std::sqrt(2.0f * g * height);
    body->SetVelocity(v);
}
