// A collider made from the heights of the Terrain component on the same object.
// Terrain colliders are always static (a rigid body above them is ignored) and follow
// their object's position only (terrains do not rotate or scale).
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class TerrainCollider final : public Collider {
    SAURHUNT_COMPONENT(TerrainCollider)
public:
    ColliderShape Shape() const override;
};

}  // namespace engine
