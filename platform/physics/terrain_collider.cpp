/*
 * Describes the terrain by pointer plus its grid's version, with version 0 when the Terrain
 * component or its data is missing.
 */
#include "platform/physics/terrain_collider.h"

#include "platform/physics/terrain.h"

namespace engine {

SAURHUNT_REFLECT(TerrainCollider) {
    t.Base<Collider>();
}

ColliderShape TerrainCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Terrain;
    s.terrain = GetComponent<Terrain>();
    s.terrainVersion = s.terrain && s.terrain->terrainData ? s.terrain->terrainData->version() : 0;
    return s;
}

}  // namespace engine
