// A visible body segment bound to a bone: the object it sits on is the bone.
//
// The segment is drawn at the bone's world pose every frame, so it follows whatever poses
// the bone (clips, procedural bending, physics). It extends from the bone's origin along
// `axis` (in the bone's own space, default +z) for `length`, `radius` thick at the start
// and `endRadius` at the end (negative: the same as `radius`), its cross-section squashed
// in the bone's y by `flatten`. A segment body always gets a blob shadow on the ground.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/reflect.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace engine {

enum class SegmentShape { Capsule, Box, Cone };

class SegmentBody final : public Renderer {
    SAURHUNT_COMPONENT(SegmentBody)
public:
    SegmentShape shape = SegmentShape::Capsule;
    float length = 1;
    float radius = 0.25f;
    float endRadius = -1;
    float flatten = 1;
    Vector3 axis{0, 0, 1};
    // Moves the segment's start away from the bone's origin, in the bone's space.
    Vector3 offset{0};
    // Vertex colour (multiplied by the material's "_Color").
    Color color{1, 1, 1, 1};

    // The segment as it is drawn, in the bone's space.
    const Mesh* GetMesh() override;
    uint64_t meshVersion() const override { return meshVersion_; }
    // Where the segment's start and end are in the world now.
    Vector3 worldStart() const;
    Vector3 worldEnd() const;

private:
    struct Key {
        SegmentShape shape;
        float length, radius, endRadius, flatten;
        Vector3 axis, offset;
        Color color;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    std::unique_ptr<Mesh> built_;
    Key builtKey_{};
    uint64_t meshVersion_ = 0;
};

}  // namespace engine

SAURHUNT_ENUM(engine::SegmentShape, {"Capsule", engine::SegmentShape::Capsule},
              {"Box", engine::SegmentShape::Box}, {"Cone", engine::SegmentShape::Cone})
