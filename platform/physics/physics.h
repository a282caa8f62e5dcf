// The physics queries and settings game code uses: ray casts and world gravity.
//
// Queries see the world as it is at the moment of the call: transforms moved by code since
// the last step are taken into account first.
#pragma once
#include <limits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/bounds.h"
#include "platform/physics/layer_mask.h"

namespace engine {

class Collider;
class Rigidbody;

// Whether a query counts trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers says (true unless changed)
    Ignore,
    Collide,
};

struct RaycastHit {
    // The collider hit and its object.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    // The rigid body the collider belongs to, or none for a static collider.
    Rigidbody* rigidbody = nullptr;
    // The rigid body's transform, or the collider's when it has no body.
    Transform* transform = nullptr;
    Vector3 point{0};
    Vector3 normal{0};
    // From the ray's origin to the point.
    float distance = 0.0f;
};

// A collider near a place, with the box the broad phase keeps for it (a little larger than
// its shape; a part of a body has its own).
struct ColliderBox {
    Collider* collider = nullptr;
    Bounds bounds;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // One setting for the whole run: it stays as set across scene loads (default 0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries hit triggers when they say UseGlobal (default true).
    static bool queriesHitTriggers;

    // Whether a ray from `origin` along `direction` (need not be unit length) hits a
    // collider on a layer of `layerMask` within `maxDistance`; `hit` gets the closest one.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray passes within `maxDistance`, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The colliders on a layer of `layerMask` whose boxes meet `box`: what may lie in a region,
    // found with one look through the broad phase and no test of the shapes themselves (the
    // dinosaur's nine target rays ask it once for the prey round them).
    static std::vector<ColliderBox> CollidersNear(
        const Bounds& box, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Applies transforms moved by code to the physics world now (queries and steps do this
    // by themselves).
    static void SyncTransforms();
};

}  // namespace engine
