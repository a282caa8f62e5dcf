// A renderer drawing a procedural mesh at its object's pose (scaled by the transform).
//
// Sizes per primitive: Box uses `size`; Plane uses size.x by size.z; Sphere uses `radius`;
// Capsule, Cylinder and Cone use `radius` and `height`. Terrain draws the Terrain component
// of the same object (its TerrainData), corner at the object's position; the mesh is rebuilt
// when the terrain data changes. The mesh is built once and rebuilt only when a size field
// changes.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/reflect.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace engine {

enum class PrimitiveType { Box, Capsule, Cylinder, Cone, Sphere, Plane, Terrain };

class MeshRenderer final : public Renderer {
    SAURHUNT_COMPONENT(MeshRenderer)
public:
    PrimitiveType mesh = PrimitiveType::Box;
    Vector3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    // Sides round the axis of round shapes (low-poly: 6 to 12 looks right).
    int segments = 8;
    // Moves the mesh away from the object's origin, in the object's own space.
    Vector3 center{0};
    // Vertex colour of the mesh (multiplied by the material's "_Color"); Terrain shades
    // from `color` in the valleys to `highColor` on the tops.
    Color color{1, 1, 1, 1};
    Color highColor{1, 1, 1, 1};
    // Terrain only: the colours of bare banks and of rock (not tinted by a "Terrain"
    // material, which tints only the grass).
    Color dirtColor{0.56f, 0.45f, 0.32f, 1};
    Color rockColor{0.52f, 0.51f, 0.49f, 1};

    // The mesh as it is drawn (built on first use; none for Terrain without terrain data).
    const Mesh* GetMesh() override;
    // Bumped each time the mesh is rebuilt, so the GPU copy knows to follow.
    uint64_t meshVersion() const override { return meshVersion_; }
    // A terrain lies at its corner, unturned and unscaled, as its collider does.
    glm::mat4 drawMatrix() const override;
    bool isGround() const override { return mesh == PrimitiveType::Terrain; }
    // A terrain is drawn in square tiles, each culled on its own (most of a big map is
    // behind the camera or past the fog); other shapes as one mesh.
    void CollectDraws(std::vector<render_detail::DrawEntry>& out) override;
    static constexpr float kTerrainTile = 50;

private:
    struct Key {
        PrimitiveType mesh;
        Vector3 size;
        float radius, height;
        int segments;
        Vector3 center;
        Color color, highColor, dirtColor, rockColor;
        const void* terrain;
        uint64_t terrainVersion;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    std::unique_ptr<Mesh> built_;
    std::vector<Mesh> tiles_;
    std::vector<std::pair<Vector3, Vector3>> tileBounds_;  // each tile's box (min, max)
    Key builtKey_{};
    uint64_t meshVersion_ = 0;
};

}  // namespace engine

SAURHUNT_ENUM(engine::PrimitiveType, {"Box", engine::PrimitiveType::Box},
              {"Capsule", engine::PrimitiveType::Capsule}, {"Cylinder", engine::PrimitiveType::Cylinder},
              {"Cone", engine::PrimitiveType::Cone}, {"Sphere", engine::PrimitiveType::Sphere},
              {"Plane", engine::PrimitiveType::Plane}, {"Terrain", engine::PrimitiveType::Terrain})
