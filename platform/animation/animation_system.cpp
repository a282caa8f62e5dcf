// The per-frame walk over enabled animators.
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/hook_guard.h"
#include "platform/core/log.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
    if (walking_) std::erase(removedInWalk_, &animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    animators_.erase(it);
    if (walking_) removedInWalk_.push_back(&animator);
}

void AnimationSystem::Animate(float dt) {
    // Behaviours may enable, disable or destroy animators while we walk; a removed animator
    // is skipped (destroyed ones stay in memory until the end of the frame).
    // (A list of the removed rather than a search of the whole list per animator: a level
    // holds a thousand of them.)
    snapshot_ = animators_;
    removedInWalk_.clear();
    walking_ = true;
    for (Animator* a : snapshot_) {
        if (!removedInWalk_.empty() &&
            std::find(removedInWalk_.begin(), removedInWalk_.end(), a) != removedInWalk_.end())
            continue;
        // Listed from OnEnable to OnDisable, so live() stands for isActiveAndEnabled() here.
        if (a->IsDestroyPending() || !a->enabled() || !a->live()) continue;
        RunGuarded([&] { a->Advance(dt); }, [&] { return "Animator on " + a->gameObject()->Path(); });
    }
    walking_ = false;
    removedInWalk_.clear();
}

void AnimationSystem::Dump(Json& out) const {
    out["animation"] = {{"animators", animators_.size()}};
}

}  // namespace engine
