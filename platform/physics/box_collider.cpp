/*
 * Registers the box's data fields and hands out its shape in object space, with no scale applied
 * yet.
 */
#include "platform/physics/box_collider.h"

namespace engine {

SAURHUNT_REFLECT(BoxCollider) {
    t.Base<Collider>();
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace engine
