/*
 * Passes the static queries on to the simulation of the current PhysicsWorld, looked up on each
 * call, so no world is kept here. The ray casts share one simulation call and differ in the output
 * pointers they hand it: a single hit, a list, or neither. Gravity and the trigger default are the
 * state held here, shared by all worlds.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/simulation.h"

namespace engine {
namespace {
// Global on purpose: the game sets it once and expects it to hold across scene loads.
Vector3 g_gravity{0, -9.81f, 0};

// Settles UseGlobal at the moment of the query, so a change to queriesHitTriggers counts from the
// next call; Ignore and Collide override it.
bool HitsTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return Physics::queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}
}  // namespace

bool Physics::queriesHitTriggers = true;

Vector3 Physics::gravity() {
    return g_gravity;
}
// Only stores the value; nothing is pushed to a world or its bodies from here.
void Physics::SetGravity(const Vector3& g) {
    g_gravity = g;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().simulation().Raycast(origin, direction, maxDistance, layerMask,
                                                        HitsTriggers(triggers), nullptr, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().simulation().Raycast(origin, direction, maxDistance, layerMask,
                                                        HitsTriggers(triggers), &hit, nullptr);
}

// The simulation fills the list through the last pointer; its bool result is dropped, since an
// empty list already means no hit.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Current().simulation().Raycast(origin, direction, maxDistance, layerMask,
                                                 HitsTriggers(triggers), nullptr, &hits);
    return hits;
}

std::vector<ColliderBox> Physics::CollidersNear(const Bounds& box, int layerMask,
                                                QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().simulation().CollidersNear(box, layerMask, HitsTriggers(triggers));
}

void Physics::SyncTransforms() {
    PhysicsWorld::Current().simulation().SyncFromScene(false);
}

}  // namespace engine
