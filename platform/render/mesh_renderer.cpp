/*
 * Turns a renderer's shape fields into a mesh, keeps it until one of those fields or the terrain
 * data changes, and hands it to the renderer as draw entries. Both the triangle count and
 * CollectDraws go through GetMesh, which compares a fresh key with the one last built and rebuilds
 * on a difference. Terrain is also cut into tiles, each submitted with its own bounds; other
 * shapes take the base class path.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/transform.h"
#include "platform/physics/terrain.h"
#include "platform/render/render_frame.h"

namespace engine {

SAURHUNT_REFLECT(MeshRenderer) {
    t.Base<Renderer>();
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("size", &MeshRenderer::size);
    t.Field("radius", &MeshRenderer::radius);
    t.Field("height", &MeshRenderer::height);
    t.Field("segments", &MeshRenderer::segments);
    t.Field("center", &MeshRenderer::center);
    t.Field("color", &MeshRenderer::color);
    t.Field("highColor", &MeshRenderer::highColor);
    t.Field("dirtColor", &MeshRenderer::dirtColor);
    t.Field("rockColor", &MeshRenderer::rockColor);
    // Reading this can rebuild the mesh and its tiles, hence the cast away from const.
    t.Computed("triangles", [](const MeshRenderer& r) {
        const Mesh* m = const_cast<MeshRenderer&>(r).GetMesh();
        return m ? m->triangleCount() : 0;
    });
}

// Terrain follows only its object's position; rotation and scale are ignored.
glm::mat4 MeshRenderer::drawMatrix() const {
    if (mesh == PrimitiveType::Terrain) return glm::translate(glm::mat4(1), transform()->position());
    return Renderer::drawMatrix();
}

// A new field that alters the mesh must be added here too, or changing it leaves the old mesh in
// use.
MeshRenderer::Key MeshRenderer::CurrentKey() const {
    Key k{mesh, size, radius, height, segments, center, color, highColor, dirtColor, rockColor, nullptr, 0};
    if (mesh == PrimitiveType::Terrain) {
        const Terrain* terrain = GetComponent<Terrain>();
        if (terrain && terrain->terrainData) {
            k.terrain = terrain->terrainData.get();
            k.terrainVersion = terrain->terrainData->version();
        }
    }
    return k;
}

const Mesh* MeshRenderer::GetMesh() {
    Key key = CurrentKey();
    if (built_ && key == builtKey_) return built_.get();
    // Remembering the key here lets terrain data that arrives later differ from it and trigger a
    // build.
    if (mesh == PrimitiveType::Terrain && !key.terrain) {
        built_.reset();
        tiles_.clear();
        tileBounds_.clear();
        builtKey_ = key;
        return nullptr;
    }
    Mesh m;
    switch (mesh) {
        case PrimitiveType::Box:
            m = Primitives::Box(size);
            break;
        case PrimitiveType::Capsule:
            m = Primitives::Capsule(radius, height, segments);
            break;
        case PrimitiveType::Cylinder:
            m = Primitives::Cylinder(radius, height, segments);
            break;
        case PrimitiveType::Cone:
            m = Primitives::Cone(radius, height, segments);
            break;
        case PrimitiveType::Sphere:
            m = Primitives::Sphere(radius, segments);
            break;
        case PrimitiveType::Plane:
            m = Primitives::Plane(Vector2(size.x, size.z), 1);
            break;
        case PrimitiveType::Terrain: {
            const TerrainData& data = *static_cast<const TerrainData*>(key.terrain);
            // Big grids are drawn with every n-th sample so the software rasteriser copes:
            // about 100 x 100 cells at most.
            int step = std::max(1, (data.resolution() - 1 + 99) / 100);
            // A resolution of 513 gives (512 + 99) / 100 = 6, so 86 cells a side are drawn.
            m = Primitives::Terrain(data, color, highColor, step, dirtColor, rockColor);
            break;
        }
    }
    // Terrain is left out because painting would wipe its blended colours and the grass share in
    // their alpha.
    if (mesh != PrimitiveType::Terrain) m.Paint(color);
    // Done before the tiles are cut, so they and their bounds include the offset.
    if (center != Vector3(0))
        for (Vector3& p : m.positions) p += center;
    tiles_.clear();
    tileBounds_.clear();
    if (mesh == PrimitiveType::Terrain) tiles_ = SplitIntoTiles(m, kTerrainTile);
    // Kept index for index with tiles_, which CollectDraws relies on.
    for (const Mesh& tile : tiles_) tileBounds_.emplace_back(tile.boundsMin(), tile.boundsMax());
    built_ = std::make_unique<Mesh>(std::move(m));
    builtKey_ = key;
    ++meshVersion_;
    return built_.get();
}

void MeshRenderer::CollectDraws(std::vector<render_detail::DrawEntry>& out) {
    const Mesh* whole = GetMesh();
    if (mesh != PrimitiveType::Terrain || !whole || tiles_.size() < 2) {
        Renderer::CollectDraws(out);
        return;
    }
    glm::mat4 model = drawMatrix();
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const Mesh& tile = tiles_[i];
        render_detail::DrawEntry e;
        e.renderer = this;
        e.part = static_cast<int>(i);
        // Points into tiles_, so the entry is valid only until the next rebuild.
        e.mesh = &tile;
        e.meshVersion = meshVersion_;
        e.model = model;
        const auto& [lo, hi] = tileBounds_[i];
        // Bounds are in mesh space, before the model matrix: corners 0 and 32 on an axis give
        // centre 16 and extent 16.
        e.boundsCenter = (lo + hi) * 0.5f;
        e.boundsExtents = (hi - lo) * 0.5f;
        e.boundsRadius = glm::length(e.boundsExtents);
        // Every tile uses the first material; further ones are not drawn on tiled terrain.
        e.material = materials.empty() ? nullptr : materials[0].get();
        e.castShadows = false;  // the ground: it only receives
        out.push_back(e);
    }
}

}  // namespace engine
