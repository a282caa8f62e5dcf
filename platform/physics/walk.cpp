// Kinematic bodies kept on the ground (Rigidbody::keepOnGround): creatures that code moves
// across the map.
//
// Each step the move code made since the last step is taken from where the body stood:
// across, it is swept against the static solids and the other walking bodies (a wall or
// another creature stops it and it slides along), the terrain left out, since that is what
// it walks on; then it stands on the ground under its
// footprint, keeps to it going downhill, and falls under gravity when the ground drops away
// further than a step. Nothing here solves contacts, so creatures never push each other into
// a pile and a creature standing still costs nothing: it is looked at only when code moved
// it or it is in the air, and it falls asleep like a body at rest.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/simulation.h"
#include "platform/physics/terrain.h"

namespace engine::physics_detail {
namespace {

// Kept between the body and a solid it was stopped by, so the next sweep starts clear.
constexpr btScalar kSkin = 0.01f;
// How far the ground may drop under a walking body before it falls: this much, plus the
// distance walked (slopes up to 45 degrees).
constexpr btScalar kStepDown = 0.3f;
// How far above its feet a static solid may stand and still be stepped onto.
constexpr btScalar kStepUp = 0.3f;
// A move longer than this in one step is code placing the body elsewhere, not a walk: it is
// not swept.
constexpr btScalar kPlacement = 10;

// Whether code left the body where the last step put it.
bool Still(const btVector3& p, const btQuaternion& q, const btVector3& lastP, const btQuaternion& lastQ) {
    constexpr btScalar kEps = 1e-6f;
    return (p - lastP).length2() <= kEps * kEps && std::fabs(q.x() - lastQ.x()) <= kEps &&
           std::fabs(q.y() - lastQ.y()) <= kEps && std::fabs(q.z() - lastQ.z()) <= kEps &&
           std::fabs(q.w() - lastQ.w()) <= kEps;
}

// What a walking body's sweep meets: static solids (no terrain, which it walks on, not into;
// no trigger) and, across, the other walking bodies, which stop it rather than being pushed.
// One it is already well inside does not hold it, so two placed into each other can part.
struct WalkSweep : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self = nullptr;
    bool walkersBlock = false;
    btVector3 lo, hi;  // where the swept shape starts

    WalkSweep(const btVector3& from, const btVector3& to, const btCollisionObject* me, bool walkers,
              const btVector3& startLo, const btVector3& startHi)
        : ClosestConvexResultCallback(from, to), self(me), walkersBlock(walkers), lo(startLo), hi(startHi) {}

    static bool Walker(const btCollisionObject* o) {
        if (o->getUserIndex() != kKinematic || o->getUserIndex2() != kBodyObject) return false;
        const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
        return b && b->keepOnGround;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        if (o->getUserIndex() == kStatic && o->getUserIndex2() == kColliderObject)
            return o->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE;
        return walkersBlock && Walker(o);
    }
    bool DeepInside(const btCollisionObject* o) const {
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        if (!p) return false;
        for (int i = 0; i < 3; ++i)
            if (std::min(hi[i], p->m_aabbMax[i]) - std::max(lo[i], p->m_aabbMin[i]) < kDeep) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        if (result.m_hitFraction <= 0 && Walker(result.m_hitCollisionObject) &&
            DeepInside(result.m_hitCollisionObject))
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
    }
    // More than the boxes' padding and the skin between two that merely touch.
    static constexpr btScalar kDeep = 0.15f;
};

}  // namespace

bool Simulation::Sweep(const BodyRecord& b, const btQuaternion& rot, const btVector3& from,
                       const btVector3& to, bool walkersBlock, btScalar& fraction, btVector3& normal,
                       bool* byWalker) const {
    const btCollisionShape* shape = b.body->getCollisionShape();
    const btTransform start(rot, from), end(rot, to);
    btVector3 lo, hi;
    shape->getAabb(start, lo, hi);
    bool hit = false;
    fraction = 1;
    auto sweep = [&](const btCollisionShape* part, const btTransform& local) {
        if (!part->isConvex()) return;
        WalkSweep cb(from, to, b.body.get(), walkersBlock, lo, hi);
        world_->convexSweepTest(static_cast<const btConvexShape*>(part), start * local, end * local, cb);
        if (cb.hasHit() && cb.m_closestHitFraction < fraction) {
            fraction = cb.m_closestHitFraction;
            normal = cb.m_hitNormalWorld;
            hit = true;
            if (byWalker) *byWalker = WalkSweep::Walker(cb.m_hitCollisionObject);
        }
    };
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            sweep(compound->getChildShape(i), compound->getChildTransform(i));
    } else {
        sweep(shape, btTransform::getIdentity());
    }
    return hit;
}

bool Simulation::StandHeight(const BodyRecord& b, const btQuaternion& rot, const btVector3& at,
                             btScalar reachDown, btScalar& height) const {
    bool found = false;
    height = -BT_LARGE_FLOAT;
    // The terrains: under the four corners and the middle of the footprint, each lifting the
    // body so that corner stands on the surface (an upright box rests on its highest one).
    btVector3 lo, hi;
    b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btMatrix3x3 basis(rot);
    const btVector3 feet[] = {{lo.x(), lo.y(), lo.z()},
                              {hi.x(), lo.y(), lo.z()},
                              {lo.x(), lo.y(), hi.z()},
                              {hi.x(), lo.y(), hi.z()},
                              {(lo.x() + hi.x()) * btScalar(0.5), lo.y(), (lo.z() + hi.z()) * btScalar(0.5)}};
    for (const ColliderRecord* t : terrains_) {
        if (!t->shape.terrain) continue;
        for (const btVector3& foot : feet) {
            const btVector3 offset = basis * foot;
            float ground = 0;
            if (!SurfaceUnder(*t->shape.terrain, at + offset, ground)) continue;
            height = std::max(height, btScalar(ground) - offset.y());
            found = true;
        }
    }
    // Static solids: the shape swept down from a step above.
    btScalar fraction = 1;
    btVector3 normal;
    const btVector3 top = at + btVector3(0, kStepUp, 0), bottom = at - btVector3(0, reachDown, 0);
    if (Sweep(b, rot, top, bottom, false, fraction, normal, nullptr) && normal.y() > btScalar(0.3)) {
        height = std::max(height, top.y() + (bottom.y() - top.y()) * fraction);
        found = true;
    }
    return found;
}

btVector3 Simulation::Walk(BodyRecord& b, const btVector3& to, const btQuaternion& rot, float dt) {
    const btVector3 from = b.walkPosition;
    // Across: stopped by static solids, sliding along them.
    btVector3 pos(from.x(), to.y(), from.z());
    btVector3 move(to.x() - from.x(), 0, to.z() - from.z());
    btScalar walked = move.length();
    if (walked > kPlacement) {
        pos += move;
        move.setZero();
        walked = 0;
    }
    // Swept a step up, so the floor it stands on does not hold it and a kerb is stepped over.
    const btVector3 lift(0, kStepUp, 0);
    for (int i = 0; i < 3 && move.length2() > btScalar(1e-10); ++i) {
        btScalar fraction = 1;
        btVector3 normal;
        bool byWalker = false;
        if (!Sweep(b, rot, pos + lift, pos + lift + move, true, fraction, normal, &byWalker)) {
            pos += move;
            break;
        }
        const btScalar keep = std::max(btScalar(0), fraction - kSkin / move.length());
        pos += move * keep;
        btVector3 rest = move * (1 - keep);
        normal.setY(0);
        if (normal.length2() < btScalar(1e-8)) break;
        normal.normalize();
        const btScalar left = rest.length();
        const btScalar into = rest.dot(normal);
        if (into < 0) rest -= normal * into;
        // Met nearly head on, a creature sidesteps the other rather than wait behind it for
        // ever: along the other's side, the way the slide already leans (else to its right).
        if (byWalker && rest.length() < left * btScalar(0.5)) {
            btVector3 side(-normal.z(), 0, normal.x());
            const btScalar lean = side.dot(rest);
            if (lean < 0 || (lean == 0 && side.dot(btVector3(move.z(), 0, -move.x())) < 0)) side = -side;
            rest = side * left;
        }
        move = rest;
    }

    // Up and down: on the ground, kept to it, or falling onto it.
    const btScalar gravity = b.rigidbody->useGravity ? btScalar(Physics::gravity().y) : btScalar(0);
    const btScalar snap = b.grounded ? kStepDown + walked : 0;
    const btScalar fall = std::fabs((b.fallSpeed + gravity * dt) * dt);
    btScalar ground = 0;
    const bool hasGround = StandHeight(b, rot, pos, snap + fall + kSkin, ground);
    if (hasGround && pos.y() <= ground + snap) {
        pos.setY(ground);
        b.fallSpeed = 0;
        b.grounded = true;
    } else {
        b.fallSpeed += gravity * dt;
        pos.setY(pos.y() + b.fallSpeed * dt);
        b.grounded = hasGround && pos.y() <= ground;
        if (b.grounded) {
            pos.setY(ground);
            b.fallSpeed = 0;
        }
    }
    return pos;
}

void Simulation::WalkBodies(float dt) {
    // Code moved them all at once: each sweeps against the others where they stood (or
    // where this step has put them already), not where code would have them.
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (!b.codeMoved || !b.walkPlaced || !b.body || !b.kinematic || !b.keepOnGround) continue;
        const btTransform last(b.walkRotation, b.walkPosition);
        if (b.body->getWorldTransform().getOrigin() == last.getOrigin()) continue;
        b.body->setWorldTransform(last);
        world_->updateSingleAabb(b.body.get());
    }
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (!b.body || !b.kinematic || b.empty || !b.keepOnGround) {
            b.walkPlaced = false;
            continue;
        }
        // Standing where it stood and not moved by code since: nothing to do.
        if (b.walkPlaced && b.grounded && !b.codeMoved) continue;
        b.codeMoved = false;
        Transform& t = *b.xf;
        const btVector3 target = ToBt(t.position());
        const btQuaternion rot = ToBt(t.rotation());
        if (!b.walkPlaced) {
            b.walkPosition = target;
            b.walkRotation = rot;
            b.walkPlaced = true;
            b.grounded = false;
            b.fallSpeed = 0;
        }
        // Moved by code back where it stood: nothing to do either, and so it can fall asleep.
        if (b.grounded && Still(target, rot, b.walkPosition, b.walkRotation)) continue;
        const btVector3 pos = Walk(b, target, rot, dt);
        b.walkPosition = pos;
        b.walkRotation = rot;
        if ((pos - target).length2() > btScalar(1e-12)) {
            t.SetPosition(FromBt(pos));
            b.seenVersion = t.poseVersion();
        }
        b.body->setWorldTransform(btTransform(rot, pos));
        b.body->activate(true);
        world_->updateSingleAabb(b.body.get());
        PlaceFollowers(b);
    }
}

void Simulation::MatchFollowers() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (!b.body) continue;
        const int state = b.body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING;
        for (ColliderRecord* m : b.members)
            if (m->object && m->object->getActivationState() != state) m->object->forceActivationState(state);
    }
}

}  // namespace engine::physics_detail
