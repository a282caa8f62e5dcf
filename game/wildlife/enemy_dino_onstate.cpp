/*
 * Passes EnemyDinoScript's static AttackNow to Rearm on state entry, leaving the other classes'
 * flags alone.
 */
#include "game/wildlife/enemy_dino_onstate.h"

#include "game/wildlife/enemy_dino_script.h"

void EnemyDinoOnstate::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    EnemyDinoBehaviour::Rearm(EnemyDinoScript::AttackNow, animator);
}
