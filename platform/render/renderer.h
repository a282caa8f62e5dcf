// The base of everything drawn in the 3D world (mesh renderers, segment bodies).
//
// `materials` are the shared materials the scene gives (usually assets by path). material()
// gives this renderer its own copy of the first one, made on the first call and kept from
// then on, so that changing it changes no other renderer; sharedMaterial() is the asset
// itself (or the copy, once made). A renderer without materials draws in its vertex colours
// with the "Standard" look.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

class Renderer : public Component {
    SAURHUNT_COMPONENT(Renderer)
public:
    ~Renderer() override = 0;

    std::vector<std::shared_ptr<Material>> materials;
    // Draws a soft dark blob on the ground under it (objects with a rigid body or a segment
    // body get one; this switches it off for them).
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

private:
    bool instanced_ = false;
};

}  // namespace engine
