// The physics service of a world: owns the simulation, keeps it in step with the scene's
// transforms and sends contact and trigger events after each fixed step.
//
// Each fixed step: transforms moved by code are applied (static and kinematic colliders
// move, dynamic bodies are placed), the simulation advances one step, dynamic bodies write
// their poses to their transforms, and the contacts of the step are compared with those of
// the step before: new pairs get OnCollisionEnter / OnTriggerEnter on every component of
// both objects, ended pairs the matching Exit. A pair that ends because one side was
// disabled or deactivated sends the exit to the side that is still active; a pair whose
// other side was destroyed ends silently.
//
// Game code uses Physics, Rigidbody and the colliders; this class is for the frame loop,
// tests and the dump.
#pragma once
#include <memory>

#include "platform/core/world.h"

namespace engine {

class Collider;
class Rigidbody;
namespace physics_detail {
class Simulation;
}

class PhysicsWorld final : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The physics service of the current world (made on first use).
    static PhysicsWorld& Current();

    int Order() const override { return -100; }
    void FixedStep(float dt) override;
    void Dump(Json& out) const override;

    // Rigid bodies and colliders in the simulation.
    int bodyCount() const;
    int colliderCount() const;
    // Collider pairs touching (or overlapping, for triggers) after the last step.
    int contactPairCount() const;
    int triggerPairCount() const;
    int64_t stepCount() const;

    physics_detail::Simulation& simulation() { return *sim_; }

    // Used by the components.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);

private:
    std::unique_ptr<physics_detail::Simulation> sim_;
};

}  // namespace engine
