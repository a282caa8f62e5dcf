// A box collider: `size` along the object's axes, centred at `center` (object space).
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
    SAURHUNT_COMPONENT(BoxCollider)
public:
    Vector3 center{0};
    Vector3 size{1};

    ColliderShape Shape() const override;
};

}  // namespace engine
