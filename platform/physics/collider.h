// Colliders: the shapes objects collide and are hit by rays with.
//
// A collider on an object with a Rigidbody (or on a child of one) is part of that body: all
// the colliders of a body's tree form one compound body that moves as a whole. A collider
// with no rigid body above it is static: it does not fall, but moving its transform by code
// moves it in the physics world at the next step or query.
//
// A trigger (`isTrigger`) takes no part in contacts: bodies pass through it, and both sides
// get OnTriggerEnter / OnTriggerExit instead. Ray casts hit triggers unless asked not to.
//
// Disabling a collider or deactivating its object takes it out of the physics world.
#pragma once
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/bounds.h"
#include "platform/physics/physics_material.h"

namespace engine {

class Rigidbody;
class Terrain;
class PhysicsWorld;
namespace physics_detail {
struct ColliderRecord;
class Simulation;
}  // namespace physics_detail

// How the physics world sees a collider's shape, in the collider object's own space
// (before its scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Terrain };
    Kind kind = Kind::Box;
    Vector3 center{0};
    Vector3 size{1};      // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    const Terrain* terrain = nullptr;
    uint64_t terrainVersion = 0;

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
    SAURHUNT_COMPONENT(Collider)
public:
    bool isTrigger = false;
    // Shared surface properties; none means default friction and no bounce.
    std::shared_ptr<PhysicsMaterial> material;

    PhysicsMaterial* sharedMaterial() const { return material.get(); }
    // The rigid body this collider moves with (on its object or a parent), or none.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the collider as it is now.
    Bounds bounds() const;

    virtual ColliderShape Shape() const = 0;
    // Whether the collider is in its world's physics (enabled, on an active object).
    bool IsSimulated() const { return record_ != nullptr; }

    bool IsPassive() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::Simulation;
    physics_detail::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
