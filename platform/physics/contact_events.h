// What one physics step reports about touching pairs: the pairs that ended and the pairs
// that began, as plain data. The simulation fills it; ContactDispatcher turns it into the
// enter and exit hooks, so the Bullet side never runs game code.
#pragma once
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"

namespace engine {

class Collider;
class Rigidbody;

// One pair of colliders, `a` the one with the lower instance id.
struct ContactPair {
    Handle<Collider> a, b;
    // The rigid bodies each side moved with when the step ended (none for a static side).
    Handle<Rigidbody> bodyA, bodyB;
    bool trigger = false;
    // Where the two touch, normals pointing towards `a` (empty for ended pairs and triggers).
    std::vector<ContactPoint> pointsOnA;
    // Each side's velocity: before the step for a pair that began, after it for one that
    // ended.
    Vector3 velocityA{0}, velocityB{0};
};

struct ContactEvents {
    // Both in the order the pairs began.
    std::vector<ContactPair> ended;
    std::vector<ContactPair> began;

    bool empty() const { return ended.empty() && began.empty(); }
    void clear() {
        ended.clear();
        began.clear();
    }
};

}  // namespace engine
