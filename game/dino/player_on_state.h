// PlayerOnState: a state-entry behaviour on states of the player dinosaur's animator. On
// entering such a state it lowers the attack bools "Attack1" and "Attack2", so an attack
// raised by a button plays once and the next press can raise it again.
#pragma once
#include "platform/animation/state_machine_behaviour.h"

class PlayerOnState final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};
