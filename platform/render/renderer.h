// The base of everything drawn in the 3D world (mesh renderers, segment bodies, skinned and
// instanced models).
//
// `materials` are the shared materials the scene gives (usually assets by path). material()
// gives this renderer its own copy of the first one, made on the first call and kept from
// then on, so that changing it changes no other renderer; sharedMaterial() is the asset
// itself (or the copy, once made). A renderer without materials draws in its vertex colours
// with the "Standard" look.
//
// While enabled on an active object a renderer is listed with the world's RenderSystem
// (OnEnable adds it, OnDisable and destruction take it out), so drawing never scans the world.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

struct Mesh;
class RenderSystem;
namespace render_detail {
struct DrawEntry;
}

class Renderer : public Component {
    SAURHUNT_COMPONENT(Renderer)
public:
    ~Renderer() override = 0;

    std::vector<std::shared_ptr<Material>> materials;
    // Casts a shadow: into the shadow map, or as a soft dark blob on the ground on the low
    // quality preset (objects with a rigid body or a segment body get one).
    bool castShadows = true;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: a copy of the shared one, made on the first call (a new
    // "Standard" material when there is none).
    std::shared_ptr<Material> material();
    // Whether material() has made its own copy.
    bool hasInstanceMaterial() const { return instanced_; }

    // Drawn this frame: enabled, on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

    // The mesh drawn at drawMatrix() (none: nothing to draw), and a number bumped whenever
    // it is rebuilt so the GPU copy knows to follow.
    virtual const Mesh* GetMesh() { return nullptr; }
    virtual uint64_t meshVersion() const { return 0; }
    // Where the mesh is drawn: the object's local-to-world matrix unless a kind says otherwise.
    virtual glm::mat4 drawMatrix() const;
    // Whether this renderer is the ground itself (never casts a blob, never gets one).
    virtual bool isGround() const { return false; }

    // The box round GetMesh() in its own space (centre, half size), kept per mesh version.
    struct LocalBounds {
        Vector3 center{0};
        Vector3 extents{0};
        float radius = 0;
    };
    const LocalBounds& localBounds();

    // Adds what this renderer draws this frame (by default GetMesh() at drawMatrix() with
    // the first material); kinds with several meshes or copies add one entry each.
    virtual void CollectDraws(std::vector<render_detail::DrawEntry>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool instanced_ = false;
    RenderSystem* system_ = nullptr;
    LocalBounds bounds_;
    uint64_t boundsVersion_ = ~0ull;
};

}  // namespace engine
