// The animation service: each frame's Animate phase advances every enabled Animator on an
// active object, in the order they were enabled. Errors thrown by state behaviours are
// logged with the animator's object path; the other animators still run.
#pragma once
#include <vector>

#include "platform/core/world.h"

namespace engine {

class Animator;

class AnimationSystem : public System {
public:
    void Animate(float dt) override;
    void Dump(Json& out) const override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t animatorCount() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_;
    std::vector<Animator*> snapshot_;
    // Taken off the list during the walk (disabled or destroyed by a behaviour): skipped.
    std::vector<Animator*> removedInWalk_;
    bool walking_ = false;
};

}  // namespace engine
