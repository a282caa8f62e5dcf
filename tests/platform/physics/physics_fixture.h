// Shared set-up for the physics tests: a world, quick builders and a component that
// records the contact and trigger calls it gets.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"

namespace physicstest {

// Records "Enter:Other" / "Exit:Other" / "TriggerEnter:Other" / "TriggerExit:Other".
class ContactProbe : public engine::Component {
    SAURHUNT_COMPONENT(ContactProbe)
public:
    std::vector<std::string> calls;
    std::vector<engine::Collision> enters;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    int Count(const std::string& call) const;
};

struct PhysicsTest : ::testing::Test {
    engine::World world;
    engine::Vector3 savedGravity = engine::Physics::gravity();
    ~PhysicsTest() override;

    // One fixed step per frame.
    void Steps(int n);
    engine::GameObject* Box(const std::string& name, const engine::Vector3& pos,
                            const engine::Vector3& size = engine::Vector3(1), bool body = false);
    engine::GameObject* Sphere(const std::string& name, const engine::Vector3& pos, float radius,
                               bool body = false);
    // A flat box floor whose top is at y = 0.
    engine::GameObject* Floor(const std::string& name = "Floor");
    // A terrain of rolling hills with its corner at `corner`.
    engine::GameObject* Hills(const std::string& name, const engine::Vector3& corner, uint32_t seed = 7);
    ContactProbe* Probe(engine::GameObject* go);
};

}  // namespace physicstest
