/*
 * Places copies of one model by list or by scatter and hands them to the renderer as one draw
 * entry per model part and ground patch. CollectDraws first calls copies(), which compares a key
 * of the placing fields with the one last built from and runs Rebuild only on a difference.
 * Rebuild fills the per-part matrices, patches and lighter meshes that the draw entries then point
 * into, so those pointers hold only until the next Rebuild. Matrices and patch boxes are in this
 * object's space, so without terrain under scattered copies the object can move with no rebuild.
 */
#include "platform/render/instanced_mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <random>

#include "platform/core/transform.h"
#include "platform/physics/terrain.h"
#include "platform/render/render_frame.h"

namespace engine {

// Scale is written as a vector even if it was read as a single number: 2 comes back as three 2s.
Json Codec<InstanceRecord>::Encode(const InstanceRecord& r) {
    return {{"position", Codec<Vector3>::Encode(r.position)},
            {"rotation", Codec<Vector3>::Encode(r.rotation)},
            {"scale", Codec<Vector3>::Encode(r.scale)}};
}

void Codec<InstanceRecord>::Decode(InstanceRecord& r, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected {\"position\": [x, y, z], \"rotation\": [...], \"scale\": ...}, got " + j.dump());
    // Starts from the defaults, so a key left out of the JSON gives position 0, rotation 0 and
    // scale 1, not what the record held before.
    r = InstanceRecord{};
    std::string base = ctx.field;
    for (const auto& [key, value] : j.items()) {
        // The path in ctx names the key being read, for error messages; it is put back to the
        // record's own path after the loop.
        ctx.field = base + "." + key;
        if (key == "position")
            Codec<Vector3>::Decode(r.position, value, ctx);
        else if (key == "rotation")
            Codec<Vector3>::Decode(r.rotation, value, ctx);
        else if (key == "scale" && value.is_number())
            r.scale = Vector3(value.get<float>());
        else if (key == "scale")
            Codec<Vector3>::Decode(r.scale, value, ctx);
        else
            ctx.Fail("unknown field (position, rotation, scale)");
    }
    ctx.field = base;
}

SAURHUNT_REFLECT(InstancedMeshRenderer) {
    t.Base<Renderer>();
    t.Field("mesh", &InstancedMeshRenderer::mesh);
    t.Property<std::shared_ptr<Material>>(
        "material", [](const InstancedMeshRenderer& r) { return r.GetMaterialField(); },
        [](InstancedMeshRenderer& r, const std::shared_ptr<Material>& m) { r.SetMaterialField(m); });
    t.Field("instances", &InstancedMeshRenderer::instances);
    t.Field("scatterCount", &InstancedMeshRenderer::scatterCount);
    t.Field("scatterSeed", &InstancedMeshRenderer::scatterSeed);
    t.Field("scatterArea", &InstancedMeshRenderer::scatterArea);
    t.Field("clearRadius", &InstancedMeshRenderer::clearRadius);
    t.Field("scaleRange", &InstancedMeshRenderer::scaleRange);
    t.Field("onTerrain", &InstancedMeshRenderer::onTerrain);
    t.Field("cellSize", &InstancedMeshRenderer::cellSize);
    t.Field("lodMeshes", &InstancedMeshRenderer::lodMeshes);
    t.Field("lodDistances", &InstancedMeshRenderer::lodDistances);
    // Reading this may trigger a rebuild, hence the const_cast: copies() builds on demand.
    t.Computed("copyCount", [](const InstancedMeshRenderer& r) {
        return static_cast<int>(const_cast<InstancedMeshRenderer&>(r).copies().size());
    });
}

// Null empties the whole list, which makes CollectDraws fall back to the model's own materials.
void InstancedMeshRenderer::SetMaterialField(const std::shared_ptr<Material>& m) {
    if (m)
        SetSharedMaterial(m);
    else
        materials.clear();
}

// Models are compared by pointer, so swapping one rebuilds the copies. The material and
// lodDistances are left out because CollectDraws reads them afresh on every call.
InstancedMeshRenderer::Key InstancedMeshRenderer::CurrentKey() const {
    std::vector<const Model*> lodModels;
    for (const auto& m : lodMeshes) lodModels.push_back(m.get());
    Key k{mesh.get(),  std::move(lodModels), instances, scatterCount, scatterSeed, scatterArea,
          clearRadius, scaleRange,           onTerrain, cellSize,     Vector3(0),  0};
    // Copies stood on the terrain follow it and this object's place over it (the terrain
    // found at the first build: no scan of the world each frame).
    if (scatterCount > 0 && onTerrain)
        if (Terrain* terrain = built_ ? terrain_.Get() : Terrain::activeTerrain();
            terrain && terrain->terrainData) {
            // Scattered heights depend on where the object stands, so here a move must rebuild.
            // Otherwise position stays 0 in the key and moving costs nothing.
            k.position = transform()->position();
            // The address is mixed in so that another terrain with the same version number still
            // changes the key.
            k.terrainVersion = terrain->terrainData->version() * 31 + reinterpret_cast<uintptr_t>(terrain);
        }
    return k;
}

const std::vector<glm::mat4>& InstancedMeshRenderer::copies() {
    Key key = CurrentKey();
    if (!built_ || !(key == builtKey_)) {
        builtKey_ = key;
        built_ = true;
        Rebuild();
    }
    return copies_;
}

namespace {
// Scales first, then turns, then moves, so the last column is the plain position that Rebuild
// sorts patches by.
glm::mat4 Place(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}
}  // namespace

void InstancedMeshRenderer::Rebuild() {
    // Sent along with the draw entries, so the new matrices and lighter meshes can be told from
    // the old.
    ++version_;
    copies_.clear();
    for (const InstanceRecord& r : instances)
        copies_.push_back(Place(r.position, Math::Euler(r.rotation), r.scale));
    if (scatterCount > 0) {
        // A generator of its own: scattering never moves the game's shared random numbers.
        std::mt19937 rng(static_cast<uint32_t>(scatterSeed));
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        Terrain* terrain = onTerrain ? Terrain::activeTerrain() : nullptr;
        // Remembered even while it has no data: the key changes once the data arrives, and the
        // copies are then stood on it.
        terrain_ = terrain;
        if (terrain && !terrain->terrainData) terrain = nullptr;
        Vector3 origin = transform()->position();
        int count = std::min(scatterCount, 100000);
        // At most 20 tries per wanted copy, so the loop ends even when the clear circle covers the
        // whole area; fewer copies than asked may result.
        for (int i = 0, tries = 0; i < count && tries < count * 20; ++tries) {
            Vector3 p((unit(rng) - 0.5f) * scatterArea.x, 0, (unit(rng) - 0.5f) * scatterArea.y);
            float yaw = unit(rng) * 360.0f;
            float s = scaleRange.x + (scaleRange.y - scaleRange.x) * unit(rng);
            // Tested after the yaw and scale are drawn, so a rejected try uses up as many random
            // numbers as a kept one and the spots after it do not shift.
            if (clearRadius > 0 && p.x * p.x + p.z * p.z < clearRadius * clearRadius) continue;
            if (terrain) {
                Vector3 world = origin + p;
                // Stored relative to the object: ground at height 12 under an object at 10 gives
                // 2.
                p.y = terrain->GetPosition().y + terrain->SampleHeight(world) - origin.y;
            }
            copies_.push_back(Place(p, Math::Euler(Vector3(0, yaw, 0)), Vector3(s)));
            ++i;
        }
    }
    partCopies_.clear();
    cells_.clear();
    partLods_.clear();
    if (!mesh) return;
    // Copies sorted by patch, so each patch is one run of the buffer.
    float cell = std::max(cellSize, 1.0f);
    // Floor, not a cast alone, keeps patches equal across zero: with a cell of 40, x = -5 falls in
    // patch -1 and x = 5 in patch 0, where truncation would merge them.
    auto cellOf = [&](const glm::mat4& m) {
        return std::make_pair(static_cast<int>(std::floor(m[3].x / cell)),
                              static_cast<int>(std::floor(m[3].z / cell)));
    };
    // With no copies, a single identity matrix draws the model once at the object; copies_ itself
    // stays empty, so copyCount reads 0.
    std::vector<glm::mat4> sorted = copies_.empty() ? std::vector<glm::mat4>{glm::mat4(1)} : copies_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const glm::mat4& a, const glm::mat4& b) { return cellOf(a) < cellOf(b); });
    const auto& parts = mesh->parts();
    partCopies_.resize(parts.size());
    cells_.resize(parts.size());
    partLods_.resize(parts.size());
    for (size_t p = 0; p < parts.size(); ++p) {
        const Model::Part& part = parts[p];
        // The lighter part drawn with the main part's placement: moved by the difference.
        glm::mat4 toMain = glm::inverse(part.placement);
        for (const auto& lod : lodMeshes) {
            // Stops instead of skipping, because a level's place in the list pairs it with its
            // entry in lodDistances; a gap would shift the later ones.
            if (!lod || p >= lod->parts().size() || lod->parts()[p].skinned) break;
            const Model::Part& light = lod->parts()[p];
            Mesh m;
            // The copy matrices already contain the main part's placement, so its inverse cancels
            // it and leaves copy times light.placement.
            m.Append(light.mesh, toMain * light.placement);
            partLods_[p].push_back(std::move(m));
        }
        auto& out = partCopies_[p];
        out.reserve(sorted.size());
        std::pair<int, int> current{INT32_MIN, INT32_MIN};
        for (size_t i = 0; i < sorted.size(); ++i) {
            glm::mat4 m = sorted[i] * part.placement;
            out.push_back(m);
            auto c = cellOf(sorted[i]);
            // Sorting put a patch's copies side by side, so a new patch starts wherever the cell
            // changes. Index i is the same in sorted and in this part's matrices, which makes it
            // the run's first instance.
            if (c != current || cells_[p].empty()) {
                current = c;
                cells_[p].push_back(Cell{static_cast<int>(i), 0, Vector3(0), Vector3(0)});
            }
            Cell& run = cells_[p].back();
            // The part's box corners moved by this copy.
            for (int k = 0; k < 8; ++k) {
                Vector3 corner((k & 1) ? part.boundsMax.x : part.boundsMin.x,
                               (k & 2) ? part.boundsMax.y : part.boundsMin.y,
                               (k & 4) ? part.boundsMax.z : part.boundsMin.z);
                Vector3 w = Vector3(m * glm::vec4(corner, 1));
                // The first corner of the first copy sets the box; growing it from the initial
                // zeros would stretch it to the object's origin.
                run.boundsMin = run.count == 0 && k == 0 ? w : glm::min(run.boundsMin, w);
                run.boundsMax = run.count == 0 && k == 0 ? w : glm::max(run.boundsMax, w);
            }
            ++run.count;
        }
    }
}

void InstancedMeshRenderer::CollectDraws(std::vector<render_detail::DrawEntry>& out) {
    if (!mesh) return;
    // Must come before cells_, partCopies_ and partLods_ are used below, as it may replace them.
    copies();
    glm::mat4 model = transform()->localToWorldMatrix();
    const auto& parts = mesh->parts();
    for (size_t p = 0; p < parts.size() && p < cells_.size(); ++p) {
        const Model::Part& part = parts[p];
        // Small things are left out first as they get far: about 80 times their size.
        Vector3 size = part.boundsMax - part.boundsMin;
        // 80 times half the box's diagonal, but at least 30: a diagonal of 0.5 gives 20, raised to
        // 30, and one of 5 gives 200. The larger end of scaleRange then multiplies it, so 1.5
        // makes that 300.
        float reach = std::max(30.0f, 80.0f * 0.5f * glm::length(size));
        const Material* material = !materials.empty() && materials[0] ? materials[0].get()
                                   : part.material >= 0
                                       ? mesh->materials()[static_cast<size_t>(part.material)].get()
                                       : nullptr;
        for (const Cell& c : cells_[p]) {
            render_detail::DrawEntry e;
            e.renderer = this;
            e.part = static_cast<int>(p);
            e.mesh = &part.mesh;
            // A rebuild may bring other lighter meshes: their GPU copies are looked up afresh.
            e.meshVersion = reinterpret_cast<uintptr_t>(mesh.get()) ^ (version_ << 48);
            e.model = model;
            e.boundsCenter = (c.boundsMin + c.boundsMax) * 0.5f;
            e.boundsExtents = (c.boundsMax - c.boundsMin) * 0.5f;
            e.boundsRadius = glm::length(e.boundsExtents);
            e.material = material;
            e.castShadows = castShadows;
            e.maxDistance = reach * std::max(scaleRange.x, scaleRange.y);
            e.instances = &partCopies_[p];
            e.instancesVersion = version_;
            e.firstInstance = c.first;
            e.instanceCount = c.count;
            // One copy's sphere and box in the part's mesh space, before its matrix applies,
            // unlike the bounds above, which enclose the whole patch in object space.
            e.copyCenter = (part.boundsMin + part.boundsMax) * 0.5f;
            e.copyRadius = 0.5f * glm::length(part.boundsMax - part.boundsMin);
            e.copyExtents = (part.boundsMax - part.boundsMin) * 0.5f;
            if (!partLods_[p].empty()) {
                e.lods = &partLods_[p];
                e.lodDistances = &lodDistances;
            }
            out.push_back(e);
        }
    }
}

}  // namespace engine
