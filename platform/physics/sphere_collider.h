// A sphere collider; the object's largest scale axis scales the radius.
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
    SAURHUNT_COMPONENT(SphereCollider)
public:
    Vector3 center{0};
    float radius = 0.5f;

    ColliderShape Shape() const override;
};

}  // namespace engine
