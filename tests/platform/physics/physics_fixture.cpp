/*
 * Builds small physics scenes, advances them in fixed steps and records the contact callbacks that
 * a probed object receives. A test places objects with the builders, attaches a probe where it
 * wants to listen, steps the world and then compares the recorded strings or the resulting poses.
 * Gravity is global, so it is saved when the fixture is built and put back when it is destroyed.
 */
#include "tests/platform/physics/physics_fixture.h"

#include <algorithm>

#include "platform/core/time.h"

using namespace engine;

namespace physicstest {

SAURHUNT_REFLECT(ContactProbe) {}

void ContactProbe::OnCollisionEnter(const Collision& c) {
    calls.push_back("Enter:" + c.gameObject->name);
    enters.push_back(c);
}
void ContactProbe::OnCollisionExit(const Collision& c) {
    calls.push_back("Exit:" + c.gameObject->name);
}
void ContactProbe::OnTriggerEnter(Collider& other) {
    calls.push_back("TriggerEnter:" + other.gameObject()->name);
}
void ContactProbe::OnTriggerExit(Collider& other) {
    calls.push_back("TriggerExit:" + other.gameObject()->name);
}
// Matches whole strings, so asking for "Enter:Floor" does not count "TriggerEnter:Floor".
int ContactProbe::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

PhysicsTest::~PhysicsTest() {
    // Without this, a test that changes gravity would alter the tests that run after it.
    Physics::SetGravity(savedGravity);
}

void PhysicsTest::Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(Time::fixedDeltaTime);
}

GameObject* PhysicsTest::Box(const std::string& name, const Vector3& pos, const Vector3& size, bool body) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->size = size;
    // Without a body the collider is static: it blocks others but does not fall.
    if (body) go->AddComponent<Rigidbody>();
    return go;
}

GameObject* PhysicsTest::Sphere(const std::string& name, const Vector3& pos, float radius, bool body) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>()->radius = radius;
    if (body) go->AddComponent<Rigidbody>();
    return go;
}

GameObject* PhysicsTest::Floor(const std::string& name) {
    return Box(name, Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
}

GameObject* PhysicsTest::Hills(const std::string& name, const Vector3& corner, uint32_t seed) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(corner);
    auto* terrain = go->AddComponent<Terrain>();
    // The terrain gets its data before the collider is added beside it.
    terrain->terrainData = TerrainData::Hills(Vector3(64, 8, 64), 33, seed, 20.0f);
    go->AddComponent<TerrainCollider>();
    return go;
}

ContactProbe* PhysicsTest::Probe(GameObject* go) {
    return go->AddComponent<ContactProbe>();
}

}  // namespace physicstest
