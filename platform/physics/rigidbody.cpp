/*
 * Passes calls on a Rigidbody to the Bullet body the simulation keeps for it, and converts its
 * fields and constraint flags to and from JSON. Enabling the component adds it to the current
 * PhysicsWorld, disabling it removes it, and record_ is the link used in between. Without a Bullet
 * body, velocities come from held values, poses from the transform, and forces are dropped. Forces
 * and velocity changes reach dynamic bodies only. MovePosition and MoveRotation leave a request in
 * the record for the simulation. Angular velocity is in degrees here and in radians in Bullet.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/simulation.h"

namespace engine {
using namespace physics_detail;

namespace {
constexpr float kDegToRad = 0.017453292519943295f;

// One row of the table that both Encode and Decode search, so each name written can be read back.
struct ConstraintName {
    const char* name;
    RigidbodyConstraints value;
};
// Combinations first, so encoding prefers the shortest list.
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
};

// The world-space inertia of a body (the inverse of what Bullet keeps).
btMatrix3x3 WorldInertia(const btRigidBody& body) {
    btMatrix3x3 inv = body.getInvInertiaTensorWorld();
    // A matrix with a determinant this small cannot be inverted reliably. The zero matrix makes
    // the mass-independent modes of AddTorque apply no torque.
    if (std::fabs(inv.determinant()) < btScalar(1e-12)) return btMatrix3x3::getIdentity() * btScalar(0);
    return inv.inverse();
}
}  // namespace

// An exact match is written as one name, anything else as a list. FreezePositionY with
// FreezeRotation is 4 + 112 = 116: FreezeRotation is taken first, leaving 4, so the list is
// ["FreezeRotation", "FreezePositionY"].
Json Codec<RigidbodyConstraints>::Encode(RigidbodyConstraints v) {
    for (const auto& n : kConstraintNames)
        if (n.value == v) return n.name;
    Json names = Json::array();
    int rest = static_cast<int>(v);
    for (const auto& n : kConstraintNames) {
        int bits = static_cast<int>(n.value);
        // None has no bits and would match any value, so it is skipped. Clearing the matched bits
        // keeps a combination's parts from being listed again.
        if (bits != 0 && (rest & bits) == bits) {
            names.push_back(n.name);
            rest &= ~bits;
        }
    }
    return names;
}

void Codec<RigidbodyConstraints>::Decode(RigidbodyConstraints& v, const Json& j, LoadContext& ctx) {
    // The code after each ctx.Fail relies on that call not returning.
    auto byName = [&](const Json& e) {
        if (!e.is_string()) ctx.Fail("expected a constraint name, got " + e.dump());
        for (const auto& n : kConstraintNames)
            if (e.get<std::string>() == n.name) return n.value;
        ctx.Fail("unknown constraint \"" + e.get<std::string>() + "\"");
    };
    if (j.is_string()) {
        v = byName(j);
    } else if (j.is_array()) {
        // An empty list gives None. v is set only after the whole list has been read.
        RigidbodyConstraints all = RigidbodyConstraints::None;
        for (const auto& e : j) all = all | byName(e);
        v = all;
    } else if (j.is_number_integer()) {
        int bits = j.get<int>();
        // The flags start at bit 1 and add up to 126, so 6 (position X and Y) is accepted while 1
        // and 128 are refused.
        if (bits & ~static_cast<int>(RigidbodyConstraints::FreezeAll))
            ctx.Fail("no constraint flags " + j.dump());
        v = static_cast<RigidbodyConstraints>(bits);
    } else {
        ctx.Fail("expected a constraint name, a list of names or a number, got " + j.dump());
    }
}

SAURHUNT_REFLECT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("keepOnGround", &Rigidbody::keepOnGround);
    t.Field("constraints", &Rigidbody::constraints);
    // Velocities go through the setters, not straight to the fields, so loading a value also
    // reaches a body already in the simulation.
    t.Property<Vector3>(
        "velocity", [](const Rigidbody& r) { return r.velocity(); },
        [](Rigidbody& r, const Vector3& v) { r.SetVelocity(v); });
    t.Property<Vector3>(
        "angularVelocity", [](const Rigidbody& r) { return r.angularVelocity(); },
        [](Rigidbody& r, const Vector3& v) { r.SetAngularVelocity(v); });
    t.Computed("position", [](const Rigidbody& r) { return Codec<Vector3>::Encode(r.position()); });
    t.Computed("isSleeping", [](const Rigidbody& r) { return Json(r.IsSleeping()); });
    t.Method("WakeUp", &Rigidbody::WakeUp);
    t.Method("Sleep", &Rigidbody::Sleep);
}

namespace {
// Gives null both without a record and when the simulation has no body for it, so callers need a
// single check.
btRigidBody* BodyOf(const Rigidbody& rb, const BodyRecord* record) {
    return record ? record->sim->BodyOf(rb) : nullptr;
}
bool IsDynamic(const btRigidBody* b) {
    return b && !b->isStaticOrKinematicObject();
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = BodyOf(*this, record_);
    return b ? FromBt(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Stored before the body check, so a value set while there is no body is still what velocity()
    // returns.
    velocity_ = v;
    btRigidBody* b = BodyOf(*this, record_);
    if (!IsDynamic(b)) return;
    // Bullet's linear factor scales each axis: with a factor of (1, 0, 1), a velocity of (3, 2, 1)
    // becomes (3, 0, 1).
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    // Setting a velocity does not wake a sleeping Bullet body, so it would stay put without this.
    // A zero velocity leaves it asleep.
    if (v != Vector3(0)) b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = BodyOf(*this, record_);
    return b ? FromBt(b->getAngularVelocity()) / kDegToRad : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    btRigidBody* b = BodyOf(*this, record_);
    if (!IsDynamic(b)) return;
    b->setAngularVelocity(ToBt(degreesPerSecond * kDegToRad) * b->getAngularFactor());
    if (degreesPerSecond != Vector3(0)) b->activate(true);
}

// Bullet divides by the mass, so the modes that ignore mass multiply by it first: a VelocityChange
// of 3 on a mass of 2 is an impulse of 6, which changes the velocity by 3.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = BodyOf(*this, record_);
    if (!IsDynamic(b)) return;
    btVector3 f = ToBt(force);
    btScalar m = b->getMass();
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * m);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = BodyOf(*this, record_);
    if (!IsDynamic(b)) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        // These two take degrees (per second squared, per second) like angularVelocity.
        case ForceMode::Acceleration:
            // Multiplying by the inertia cancels the inverse inertia that Bullet applies, so the
            // given change of spin comes out whatever the body's mass or shape.
            b->applyTorque(WorldInertia(*b) * (t * kDegToRad));
            break;
        case ForceMode::VelocityChange:
            b->applyTorqueImpulse(WorldInertia(*b) * (t * kDegToRad));
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

// Without a record the transform is set at once. Otherwise only a request is stored, and a later
// call before it is used replaces it.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!record_) {
        transform()->SetPosition(p);
        return;
    }
    record_->hasMovePosition = true;
    record_->movePosition = p;
    record_->sim->NoteMove();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!record_) {
        transform()->SetRotation(q);
        return;
    }
    record_->hasMoveRotation = true;
    record_->moveRotation = glm::normalize(q);
    record_->sim->NoteMove();
}

Vector3 Rigidbody::position() const {
    btRigidBody* b = BodyOf(*this, record_);
    return b ? FromBt(b->getWorldTransform().getOrigin()) : transform()->position();
}

// Teleport gets the record but no pose, so the transform has to be set before it is called.
void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    if (BodyOf(*this, record_)) record_->sim->Teleport(*record_);
}

Quaternion Rigidbody::rotation() const {
    btRigidBody* b = BodyOf(*this, record_);
    return b ? FromBt(b->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    if (BodyOf(*this, record_)) record_->sim->Teleport(*record_);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(*this, record_)) b->activate(true);
}

// Velocities are cleared so that the body does not carry on with its old motion when it wakes.
void Rigidbody::Sleep() {
    btRigidBody* b = BodyOf(*this, record_);
    if (!b) return;
    if (IsDynamic(b)) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(*this, record_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().Add(*this);
}

void Rigidbody::OnDisable() {
    // Uses the simulation the body was added to, as PhysicsWorld::Current() could by now be
    // another world's or be made just for this call.
    if (record_) record_->sim->Remove(*this);
}

}  // namespace engine
