/*
 * Builds a renderer's mesh from a few shape fields and rebuilds it only when one of them has
 * changed.
 */
#include "platform/render/segment_body.h"

#include "platform/core/transform.h"

namespace engine {

SAURHUNT_REFLECT(SegmentBody) {
    t.Base<Renderer>();
    t.Field("shape", &SegmentBody::shape);
    t.Field("length", &SegmentBody::length);
    t.Field("radius", &SegmentBody::radius);
    t.Field("endRadius", &SegmentBody::endRadius);
    t.Field("flatten", &SegmentBody::flatten);
    t.Field("axis", &SegmentBody::axis);
    t.Field("offset", &SegmentBody::offset);
    t.Field("color", &SegmentBody::color);
}

SegmentBody::Key SegmentBody::CurrentKey() const {
    // Each field that shapes or paints the mesh belongs here; one left out could change without a
    // rebuild.
    return Key{shape, length, radius, endRadius, flatten, axis, offset, color};
}

namespace {
Vector3 UnitAxis(const Vector3& axis) {
    float len = glm::length(axis);
    // A near-zero axis falls back to +z instead of dividing by almost nothing.
    return len > 1e-6f ? axis / len : Vector3(0, 0, 1);
}
}  // namespace

// A rebuild frees the old mesh, so earlier pointers end there. The up hint switches to +z for a
// nearly vertical axis, since up must not be parallel to the look direction.
const Mesh* SegmentBody::GetMesh() {
    Key key = CurrentKey();
    if (built_ && key == builtKey_) return built_.get();
    Mesh m = Primitives::Segment(static_cast<int>(shape), length, radius, endRadius, flatten, 6);
    m.Paint(color);
    // Built along +z, then turned onto `axis` and moved by `offset`.
    glm::mat4 place = glm::mat4_cast(Math::LookRotation(
        UnitAxis(axis), std::abs(UnitAxis(axis).y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0)));
    place[3] = glm::vec4(offset, 1);
    Mesh placed;
    placed.Append(m, place);
    built_ = std::make_unique<Mesh>(std::move(placed));
    builtKey_ = key;
    // Tells localBounds() that its cached box is out of date.
    ++meshVersion_;
    return built_.get();
}

Vector3 SegmentBody::worldStart() const {
    return transform()->TransformPoint(offset);
}

Vector3 SegmentBody::worldEnd() const {
    // With offset (0,1,0), axis (0,0,2) and length 3, the local end is (0,1,3).
    return transform()->TransformPoint(offset + UnitAxis(axis) * length);
}

}  // namespace engine
