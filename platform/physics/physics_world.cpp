/*
 * Passes the frame loop's fixed step, the components' registrations and the counter queries on to
 * one Simulation that the service owns. In each step the simulation runs first and the events it
 * holds afterwards go to the ContactDispatcher; dispatching before the step would deliver the
 * events of the step before.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/contact_dispatcher.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/simulation.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : sim_(std::make_unique<physics_detail::Simulation>()) {}
// Defined here because unique_ptr needs the complete Simulation type to delete it, and the header
// only forward-declares that type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
    return World::Current().GetSystem<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(float dt) {
    sim_->Step(dt);
    ContactDispatcher::Dispatch(sim_->events());
}

void PhysicsWorld::Dump(Json& out) const {
    Vector3 g = Physics::gravity();
    out["physics"] = {{"gravity", {g.x, g.y, g.z}},         {"bodyCount", bodyCount()},
                      {"colliderCount", colliderCount()},   {"contactPairs", contactPairCount()},
                      {"triggerPairs", triggerPairCount()}, {"steps", stepCount()}};
}

int PhysicsWorld::bodyCount() const {
    return sim_->bodyCount();
}
int PhysicsWorld::colliderCount() const {
    return sim_->colliderCount();
}
int PhysicsWorld::contactPairCount() const {
    return sim_->contactPairCount();
}
int PhysicsWorld::triggerPairCount() const {
    return sim_->triggerPairCount();
}
int64_t PhysicsWorld::stepCount() const {
    return sim_->stepCount();
}

void PhysicsWorld::Add(Collider& c) {
    sim_->Add(c);
}
void PhysicsWorld::Remove(Collider& c) {
    sim_->Remove(c);
}
void PhysicsWorld::Add(Rigidbody& b) {
    sim_->Add(b);
}
void PhysicsWorld::Remove(Rigidbody& b) {
    sim_->Remove(b);
}

}  // namespace engine
