// DinoJumpLift: the state-entry behaviour of a dinosaur's take-off states. The controller
// only clears "Onground" to order a jump; the body leaves the ground here, when the take-off
// state is entered, with the upward speed that reaches the animator's float "JumpHeight"
// under the world gravity of the moment. Leaving the ground ends the contact with "Ground",
// so the landing is a new contact, which sets "Onground" again.
#pragma once
#include "platform/animation/state_machine_behaviour.h"

class DinoJumpLift final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};
