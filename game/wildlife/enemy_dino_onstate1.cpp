/*
 * Passes EnemyDinoScript1's static AttackNow to Rearm on state entry, leaving the other classes'
 * flags alone.
 */
#include "game/wildlife/enemy_dino_onstate1.h"

#include "game/wildlife/enemy_dino_script1.h"

void EnemyDinoOnstate1::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    EnemyDinoBehaviour::Rearm(EnemyDinoScript1::AttackNow, animator);
}
