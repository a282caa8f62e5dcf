// What one frame draws, gathered by RenderSystem from its registered renderers, cameras and
// lights and handed to the GL backend, which only draws it (private to platform/render).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_settings.h"

namespace engine {
class Camera;
class Light;
class Material;
class Renderer;
struct Mesh;
}  // namespace engine

namespace engine::render_detail {

// One mesh to draw with one material.
struct DrawEntry {
    Renderer* renderer = nullptr;
    // Which of the renderer's meshes this is (a model has one per primitive).
    int part = 0;
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    glm::mat4 model{1};
    // The mesh's box in its own space (centre, half size) and the radius round the centre.
    Vector3 boundsCenter{0};
    Vector3 boundsExtents{0};
    float boundsRadius = 0;
    const Material* material = nullptr;
    bool castShadows = true;
    // Not drawn when its bounding sphere is farther than this from the camera (0: always);
    // small scenery (grass, bushes) goes first.
    float maxDistance = 0;
    // Skinned: one matrix per joint (mesh space to world); `model` is then the identity.
    const std::vector<glm::mat4>* joints = nullptr;
    // Instanced: every copy's matrix of the renderer (applied after `model`), bumped
    // `instancesVersion` when they change, and the run of them this entry draws; the bounds
    // then hold that whole run.
    const std::vector<glm::mat4>* instances = nullptr;
    uint64_t instancesVersion = 0;
    int firstInstance = 0;
    int instanceCount = 0;
    // Instanced: the sphere round one copy's mesh in the copy's own space, so each copy in a
    // run that is seen can be culled on its own.
    Vector3 copyCenter{0};
    float copyRadius = 0;
    // Instanced: half the size of one copy's box round `copyCenter`, for the line-of-sight test.
    Vector3 copyExtents{0};
    // Lighter meshes for the distance, nearest first (Model::Part::lods); null: `mesh` only.
    const std::vector<Mesh>* lods = nullptr;
    // Instanced: how far (world units, for a copy of scale 1) each of `lods` takes over; each
    // copy picks its own by its distance and scale. Null: the entry's sphere picks for all.
    const std::vector<float>* lodDistances = nullptr;
    // Bit i: this entry draws part of the focus of `FrameInput::cameras[i]` (the first 32).
    uint32_t focusOf = 0;
};

// What a camera shows (Camera::focus): the point its line of sight ends at and the sphere
// round the focus's meshes this frame.
struct CameraFocus {
    bool on = false;
    Vector3 point{0};
    Vector3 center{0};
    float radius = 0;
    Color outline{0, 0, 0, 0};
};

// A soft dark disc laid on the ground (the low-quality stand-in for the shadow map).
struct BlobShadow {
    glm::mat4 model;  // the unit disc on the xz-plane, stretched and laid on the slope
    float strength;
};

struct FrameInput {
    std::vector<DrawEntry> entries;
    std::vector<BlobShadow> blobs;
    std::vector<Camera*> cameras;    // drawing order
    std::vector<CameraFocus> focus;  // one per camera
    Light* sun = nullptr;
    RenderQuality quality = RenderQuality::High;
    // Lines drawn over everything at the top centre, one band each, top first (the status
    // line, the frame-time readout); the UI lays out below them.
    std::vector<std::string> overlay;
    // A short notice (the quality just picked), over the view a third of the way down.
    std::string notice;
};

// The overlay lines' text size and the height of one line's band, in pixels, on a screen
// of that size (set by its shorter side, so a tall window's lines are no larger).
float OverlayTextSize(int width, int height);
float OverlayRowHeight(int width, int height);

}  // namespace engine::render_detail
