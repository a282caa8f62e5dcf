// EnemyDinoOnstate: on the attack states of a EnemyDinoScript's animator; entering one arms the class for its
// next attack and clears the animator's attack flags.
#pragma once
#include "platform/animation/state_machine_behaviour.h"

class EnemyDinoOnstate final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};
