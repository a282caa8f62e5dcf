// Draws many copies of one static model (trees, rocks, grass tufts) in one GPU call per
// part, material and patch of ground, so thousands of copies cost little.
//
// The copies are `instances` (each placed in this object's space), plus `scatterCount`
// copies strewn at random (from `scatterSeed`) over a `scatterArea` (x by z, centred on the
// object), kept out of a circle of `clearRadius` round the object's origin, each turned by
// a random yaw and scaled by a random factor in `scaleRange`, and stood on the terrain under
// it when `onTerrain` is set (the terrain present when the copies are first drawn). With
// no copies at all the model is drawn once at the object, as a plain static model.
//
// Copies are grouped into square patches `cellSize` wide; each patch is culled on its own,
// and left out past about 80 times the model's size (grass goes before trees).
// `material` (materials[0]) replaces the file's materials when set.
//
// `lodMeshes` are lighter versions of `mesh` for the distance (the same parts in the same
// order), nearest first: a copy farther than `lodDistances[i]` (world units, times the
// copy's scale) from the camera draws lodMeshes[i] instead; the shadow map takes them from
// nearer. A lighter model without a part the main one has leaves that part at its last.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace engine {

class Terrain;

// One placed copy: where, turned how (Euler degrees) and how big.
struct InstanceRecord {
    Vector3 position{0};
    Vector3 rotation{0};
    Vector3 scale{1};
    bool operator==(const InstanceRecord&) const = default;
};

template <>
struct Codec<InstanceRecord> {
    static Json Encode(const InstanceRecord& r);
    // {"position": [x, y, z], "rotation": [x, y, z], "scale": s or [x, y, z]}; all optional.
    static void Decode(InstanceRecord& r, const Json& j, LoadContext& ctx);
};

class InstancedMeshRenderer final : public Renderer {
    SAURHUNT_COMPONENT(InstancedMeshRenderer)
public:
    std::shared_ptr<Model> mesh;
    std::vector<InstanceRecord> instances;
    int scatterCount = 0;
    int scatterSeed = 1;
    Vector2 scatterArea{100, 100};
    float clearRadius = 0;
    Vector2 scaleRange{1, 1};
    bool onTerrain = true;
    float cellSize = 40;
    std::vector<std::shared_ptr<Model>> lodMeshes;
    std::vector<float> lodDistances;

    std::shared_ptr<Material> GetMaterialField() const { return sharedMaterial(); }
    void SetMaterialField(const std::shared_ptr<Material>& m);

    void CollectDraws(std::vector<render_detail::DrawEntry>& out) override;
    // Every copy's matrix in this object's space (built on first use and when a field that
    // places them changes).
    const std::vector<glm::mat4>& copies();

private:
    struct Key {
        const Model* model;
        std::vector<const Model*> lodModels;
        std::vector<InstanceRecord> instances;
        int count, seed;
        Vector2 area;
        float clear;
        Vector2 scale;
        bool onTerrain;
        float cell;
        Vector3 position;
        uint64_t terrainVersion;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    void Rebuild();

    struct Cell {
        int first = 0, count = 0;
        Vector3 boundsMin{0}, boundsMax{0};  // per part, in this object's space
    };
    Handle<Terrain> terrain_;
    std::vector<glm::mat4> copies_;
    // Per part: the copies' matrices with the part's own placement, and the patches.
    std::vector<std::vector<glm::mat4>> partCopies_;
    std::vector<std::vector<Cell>> cells_;
    // Per part: its meshes from `lodMeshes`, placed as the main part is.
    std::vector<std::vector<Mesh>> partLods_;
    Key builtKey_{};
    bool built_ = false;
    uint64_t version_ = 0;
};

}  // namespace engine
