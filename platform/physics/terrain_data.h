// Height grids for terrains, read from assets/terrain/<Name>.json (see docs/FORMATS.md).
//
// The grid has resolution x resolution samples spread evenly over size.x (along +x) by
// size.z (along +z), starting at the terrain object's position. Heights are kept
// normalised to 0..1 and scale by size.y.
//
// Each grid cell is two triangles split along the diagonal from (x+1, z) to (x, z+1); the
// collider, SampleHeight and anyone building a mesh from this grid use that same split so
// what is drawn is what is walked on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace engine {

class TerrainData : public Asset {
public:
    static std::shared_ptr<TerrainData> LoadAsset(const std::string& path);
    // A grid made in code; `heights` are normalised, row by row (index z * resolution + x).
    static std::shared_ptr<TerrainData> Create(const Vector3& size, int resolution,
                                               std::vector<float> heights);
    // A flat grid at normalised height `height`.
    static std::shared_ptr<TerrainData> Flat(const Vector3& size, int resolution, float height = 0.0f);
    // Rolling hills from a seed; the same seed gives the same hills.
    static std::shared_ptr<TerrainData> Hills(const Vector3& size, int resolution, uint32_t seed,
                                              float wavelength, int octaves = 3);

    // Size of the whole terrain in world units: x and z the extent, y the height of 1.0.
    Vector3 size() const { return size_; }
    // Samples per side (at least 2).
    int resolution() const { return resolution_; }
    // Distance between neighbouring samples along x and z.
    Vector2 cellSize() const;
    // Normalised heights (0..1), row by row: index z * resolution + x.
    const std::vector<float>& heights() const { return heights_; }
    // Height of one sample in world units above the terrain's position.
    float GetHeight(int x, int z) const;
    // Height in world units at (u, v) in 0..1 across the terrain (clamped at the edges).
    float GetInterpolatedHeight(float u, float v) const;
    // Upward surface normal at (u, v).
    Vector3 GetInterpolatedNormal(float u, float v) const;
    float minHeight() const;  // world units above the terrain's position
    float maxHeight() const;

    void SetSize(const Vector3& size);
    void SetHeights(int resolution, std::vector<float> heights);
    // Changes with every edit (and differs between grids), so colliders and meshes know to
    // rebuild.
    uint64_t version() const { return version_; }

private:
    Vector3 size_{100, 10, 100};
    int resolution_ = 2;
    std::vector<float> heights_ = {0, 0, 0, 0};
    uint64_t version_ = 0;
};

}  // namespace engine
