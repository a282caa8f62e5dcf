// An axis-aligned box in world space.
#pragma once
#include <utility>

#include "platform/core/math.h"

namespace engine {

// Stores the centre and half size and works out corners on each call. Both Encapsulate overloads
// rebuild the box through SetMinMax, which needs lo no greater than hi on each axis. A default box
// is a point at the origin, so growing it keeps the origin inside.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};  // half the size

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    bool Intersects(const Bounds& b) const {
        const Vector3 d = glm::abs(center - b.center), reach = extents + b.extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
    // Whether the segment from `origin` along the unit `direction` for `length` meets the box.
    bool IntersectsSegment(const Vector3& origin, const Vector3& direction, float length) const {
        const Vector3 lo = min(), hi = max();
        // The stretch of the segment inside every slab so far, as distances from the origin.
        float enter = 0, leave = length;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this slab, so the origin alone decides and the division is skipped.
            if (glm::abs(direction[i]) < 1e-9f) {
                if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
                continue;
            }
            // From x = -3 along +x, a box from -1 to 1 gives 2 and 4; with length 1, enter 2
            // passes leave 1, a miss.
            float t1 = (lo[i] - origin[i]) / direction[i], t2 = (hi[i] - origin[i]) / direction[i];
            if (t1 > t2) std::swap(t1, t2);
            enter = glm::max(enter, t1);
            leave = glm::min(leave, t2);
            if (enter > leave) return false;
        }
        return true;
    }
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
};

}  // namespace engine
