/*
 * Clears both attack bools for whichever state it is attached to; state info and layer are
 * ignored.
 */
#include "game/dino/player_on_state.h"

#include "platform/animation/animator.h"

void PlayerOnState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*stateInfo*/,
                                 int /*layerIndex*/) {
    animator.SetBool("Attack1", false);
    animator.SetBool("Attack2", false);
}
