/*
 * Turns world positions into the 0..1 coordinates that TerrainData samples, subtracting the
 * object's position and dividing by the terrain's size; rotation and scale play no part, and
 * missing data reads as height 0.
 */
#include "platform/physics/terrain.h"

#include "platform/core/world.h"

namespace engine {

SAURHUNT_REFLECT(Terrain) {
    t.Field("terrainData", &Terrain::terrainData);
}

float Terrain::SampleHeight(const Vector3& worldPosition) const {
    if (!terrainData) return 0.0f;
    Vector3 local = worldPosition - GetPosition();
    Vector3 size = terrainData->size();
    return terrainData->GetInterpolatedHeight(local.x / size.x, local.z / size.z);
}

Vector3 Terrain::GetPosition() const {
    return transform()->position();
}

Terrain* Terrain::activeTerrain() {
    return FindObjectOfType<Terrain>();
}

}  // namespace engine
