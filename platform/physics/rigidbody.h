// Rigid bodies: objects moved by the physics simulation.
//
// A dynamic body falls under gravity, is pushed by contacts and forces, and writes its pose
// to its transform after each physics step. A kinematic body (`isKinematic`) is moved only
// by code (its transform, MovePosition / MoveRotation) and pushes dynamic bodies it meets.
// Moving a dynamic body's transform by code teleports it at the next step, keeping its
// velocity.
//
// A kinematic body with `keepOnGround` walks instead: each step its move by code is stopped
// (and slid along) where it would pass into a static solid or another such body, and it
// stands on the ground
// under it (terrains and static solids) or falls onto it under gravity. Creatures moved by
// code use it, so they neither push each other into a pile nor need contact solving with
// the ground. A kinematic body that has not moved for a while sleeps like a dynamic one.
//
// Units: metres, kilograms, seconds; angular velocity in degrees per second. The body's
// mass centre is its object's origin.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
class Simulation;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // mass * distance / time^2, applied over the step
    Acceleration,    // distance / time^2, ignores mass
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, ignores mass
};

// Degrees of freedom held fixed by the simulation; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `value`.
constexpr bool HasConstraints(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

// Data files write constraints as a name ("FreezeRotation"), a list of names
// (["FreezePositionY", "FreezeRotation"]) or the number of the combined flags.
template <>
struct Codec<RigidbodyConstraints> {
    static Json Encode(RigidbodyConstraints v);
    static void Decode(RigidbodyConstraints& v, const Json& j, LoadContext& ctx);
};

class Rigidbody final : public Component {
    SAURHUNT_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    // Linear and angular damping, per second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Kinematic bodies only: moves stop at static solids and the body keeps to the ground.
    bool keepOnGround = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Degrees per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& degreesPerSecond);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) {
        AddForce(Vector3(x, y, z), mode);
    }
    // A force given in the body's own axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Force and Impulse take a torque (N m) and an angular impulse; Acceleration and
    // VelocityChange take degrees per second squared and degrees per second, like
    // angularVelocity.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Moves the body to a pose at the next step: a kinematic body sweeps there (pushing what
    // it meets), a dynamic one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // The body's pose in the simulation (its transform's pose after each step).
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);

    void WakeUp();
    void Sleep();
    // A body at rest for a while stops being simulated until something touches or moves it.
    bool IsSleeping() const;

    bool IsPassive() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::Simulation;
    physics_detail::BodyRecord* record_ = nullptr;
    // Values held while the body is not in the simulation (disabled, or not yet built).
    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};
};

}  // namespace engine
