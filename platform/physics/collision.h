// What a contact handler receives: the other side of a contact.
//
// The pointers are valid for the duration of the call (objects are destroyed at the end of
// the frame, never during it); keep a Handle to hold on to them longer.
#pragma once
#include <vector>

#include "platform/core/game_object.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0};
    // Points away from the other collider, towards the one receiving the call.
    Vector3 normal{0, 1, 0};
    // Negative when the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // The other collider's object.
    GameObject* gameObject = nullptr;
    // The other collider.
    Collider* collider = nullptr;
    // The other collider's rigid body, or none when it is static.
    Rigidbody* rigidbody = nullptr;
    // The other rigid body's transform, or the other collider's when it has no body.
    Transform* transform = nullptr;
    // Where the two touch this step (empty in OnCollisionExit).
    std::vector<ContactPoint> contacts;
    // Velocity of the other side relative to this one just before the step that made
    // contact (for OnCollisionExit: at the step that ended it).
    Vector3 relativeVelocity{0};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
