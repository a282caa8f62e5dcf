// A capsule collider: a cylinder with round ends along one axis of the object.
// `height` is measured end to end (including the caps); a height below twice the radius
// makes a sphere.
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    SAURHUNT_COMPONENT(CapsuleCollider)
public:
    Vector3 center{0};
    float radius = 0.5f;
    float height = 2.0f;
    // The capsule's axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    ColliderShape Shape() const override;
};

}  // namespace engine
