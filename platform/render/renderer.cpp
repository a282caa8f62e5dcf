/*
 * Gives drawable kinds their listing, bounds, draw entry and material handling. Enabling puts a
 * renderer on the RenderSystem's list; each frame that system calls CollectDraws(), which by
 * default takes the mesh from GetMesh(), its cached bounds and the first material, and adds one
 * entry.
 */
#include "platform/render/renderer.h"

#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_system.h"

namespace engine {

SAURHUNT_REFLECT(Renderer) {
    t.Field("materials", &Renderer::materials);
    t.Field("castShadows", &Renderer::castShadows);
    // What each material holds now (colours change at run time; the path alone says little).
    t.Computed("materialProperties", [](const Renderer& r) {
        Json out = Json::array();
        // An empty slot becomes null, so positions here match those in materials.
        for (const auto& m : r.materials) out.push_back(m ? m->ToJson() : Json(nullptr));
        return out;
    });
}

Renderer::~Renderer() {
    // Covers destruction while still listed; after OnDisable system_ is null and nothing is left
    // to do.
    if (system_) system_->RemoveRenderer(*this);
}

void Renderer::OnEnable() {
    if (system_) return;
    // Remembered so that removal goes to the list this renderer joined, even if the current world
    // has changed. Non-null also means "already listed".
    system_ = &World::Current().GetSystem<RenderSystem>();
    system_->AddRenderer(*this);
}

void Renderer::OnDisable() {
    if (!system_) return;
    system_->RemoveRenderer(*this);
    system_ = nullptr;
}

glm::mat4 Renderer::drawMatrix() const {
    return transform()->localToWorldMatrix();
}

// GetMesh() must run before meshVersion(), because it may rebuild the mesh and raise the number.
// The initial version of ~0 makes the first call compute even at version 0. A box from (-1,0,0) to
// (1,2,4) gives centre (0,1,2), extents (1,1,2) and radius sqrt(24)/2, about 2.45; an empty mesh
// gives zeros.
const Renderer::LocalBounds& Renderer::localBounds() {
    const Mesh* mesh = GetMesh();
    uint64_t version = meshVersion();
    if (version == boundsVersion_) return bounds_;
    boundsVersion_ = version;
    bounds_ = {};
    if (mesh && mesh->vertexCount() > 0) {
        Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        bounds_.center = (lo + hi) * 0.5f;
        bounds_.extents = (hi - lo) * 0.5f;
        bounds_.radius = glm::length(hi - lo) * 0.5f;
    }
    return bounds_;
}

void Renderer::CollectDraws(std::vector<render_detail::DrawEntry>& out) {
    const Mesh* mesh = GetMesh();
    if (!mesh || mesh->vertexCount() == 0) return;
    const LocalBounds& b = localBounds();
    render_detail::DrawEntry e;
    e.renderer = this;
    e.mesh = mesh;
    e.meshVersion = meshVersion();
    e.model = drawMatrix();
    e.boundsCenter = b.center;
    e.boundsExtents = b.extents;
    e.boundsRadius = b.radius;
    e.material = materials.empty() ? nullptr : materials[0].get();
    e.castShadows = castShadows && !isGround();
    out.push_back(e);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
    // Makes the next material() clone the new material; otherwise it would hand out the shared one
    // as this renderer's own.
    instanced_ = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (!instanced_) {
        std::shared_ptr<Material> copy = !materials.empty() && materials[0]
                                             ? materials[0]->Clone()
                                             : std::make_shared<Material>("Standard");
        if (materials.empty())
            materials.push_back(copy);
        else
            materials[0] = copy;
        instanced_ = true;
    }
    return materials[0];
}

}  // namespace engine
