/*
 * Passes EnemyDinoScript2's static AttackNow to Rearm on state entry, leaving the other classes'
 * flags alone.
 */
#include "game/wildlife/enemy_dino_onstate2.h"

#include "game/wildlife/enemy_dino_script2.h"

void EnemyDinoOnstate2::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    EnemyDinoBehaviour::Rearm(EnemyDinoScript2::AttackNow, animator);
}
