/*
 * Reads the capsule's settings from data and reports them as a ColliderShape. The axis passes
 * through a small wrapper type, so that it gets its own codec while the collider keeps a plain
 * int.
 */
#include "platform/physics/capsule_collider.h"

namespace engine {
namespace {
// The capsule's axis as data files write it: 0, 1 or 2 (or "x", "y", "z").
struct CapsuleAxis {
    int value = 1;
};
}  // namespace

template <>
struct Codec<CapsuleAxis> {
    static Json Encode(const CapsuleAxis& a) { return a.value; }
    static void Decode(CapsuleAxis& a, const Json& j, LoadContext& ctx) {
        if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 2) {
            a.value = j.get<int>();
            return;
        }
        if (j.is_string() && j.get<std::string>().size() == 1) {
            char c = j.get<std::string>()[0];
            // Relies on x, y and z having consecutive character codes: "z" gives 2. Capital
            // letters fail.
            if (c >= 'x' && c <= 'z') {
                a.value = c - 'x';
                return;
            }
        }
        ctx.Fail("expected 0, 1 or 2 (x, y or z), got " + j.dump());
    }
};

SAURHUNT_REFLECT(CapsuleCollider) {
    t.Base<Collider>();
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    // Wrapping the int selects the codec above, so an axis from data is range-checked; one
    // assigned in code is not.
    t.Property<CapsuleAxis>(
        "direction", [](const CapsuleCollider& c) { return CapsuleAxis{c.direction}; },
        [](CapsuleCollider& c, const CapsuleAxis& a) { c.direction = a.value; });
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace engine
