/*
 * Each frame asks the animator whether an attack state is playing and switches the object's
 * colliders on or off to match. The colliders are gathered once in Awake, so one added later is
 * not driven.
 */
#include "game/wildlife/enemy_attack_volume.h"

#include <algorithm>

#include "game/flow/sound_cues.h"
#include "platform/physics/collider.h"

SAURHUNT_REFLECT(EnemyAttackVolume) {
    t.Field("animator", &EnemyAttackVolume::animator);
    t.Field("attackStates", &EnemyAttackVolume::attackStates);
}

bool EnemyAttackVolume::Attacking() const {
    const engine::Animator* a = animator.Get();
    if (!a || !a->controller) return false;
    auto listed = [&](const engine::AnimatorStateInfo& s) {
        return std::any_of(attackStates.begin(), attackStates.end(),
                           [&](const std::string& state) { return s.IsName(state); });
    };
    // During a blend both ends count: the volume is live from the start of the transition into an
    // attack until the transition out of it has finished.
    return listed(a->GetCurrentAnimatorStateInfo(0)) ||
           (a->IsInTransition(0) && listed(a->GetNextAnimatorStateInfo(0)));
}

void EnemyAttackVolume::Awake() {
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) colliders_.emplace_back(c);
}

void EnemyAttackVolume::Update() {
    // A true result also means the animator handle resolved, which the dereference below relies
    // on.
    const bool on = Attacking();
    // Heard as the enemy's own: one cue with its steps.
    if (on) SoundCues::Report(SoundCues::Kind::Attack, *animator.Get()->gameObject());
    for (const auto& handle : colliders_)
        if (engine::Collider* c = handle.Get(); c && c->enabled() != on) c->SetEnabled(on);
}
