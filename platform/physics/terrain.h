// A terrain: a height grid (TerrainData) placed with its corner at the object's position,
// spreading along +x and +z. Add a TerrainCollider to make it solid.
#pragma once
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/terrain_data.h"

namespace engine {

class Terrain final : public Component {
    SAURHUNT_COMPONENT(Terrain)
public:
    std::shared_ptr<TerrainData> terrainData;

    // Height of the surface under (worldPosition.x, worldPosition.z), measured from the
    // terrain object's position (add transform()->position().y for a world height). Points
    // outside the terrain read the nearest edge.
    float SampleHeight(const Vector3& worldPosition) const;
    // The terrain's corner in world space (its object's position).
    Vector3 GetPosition() const;

    // The first active terrain of the loaded scenes, or none.
    static Terrain* activeTerrain();

    bool IsPassive() const override { return true; }
};

}  // namespace engine
