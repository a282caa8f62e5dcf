/*
 * Registers the sphere's two fields for reflection and copies them, unscaled, into a fresh
 * ColliderShape each time Shape() is asked.
 */
#include "platform/physics/sphere_collider.h"

namespace engine {

SAURHUNT_REFLECT(SphereCollider) {
    t.Base<Collider>();
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace engine
