// A body's box trigger against a terrain, tested without Bullet's contact algorithm.
//
// A trigger only needs to know whether it overlaps the ground's surface; Bullet would find
// the deepest point of every triangle under the box (GJK, then EPA for a box sunk into the
// hill), every step, for a volume as big as a bite's reach. Here the triangles under the box
// are tested with separating axes: a yes or no, and none at all when the box lies wholly
// above or below the cells it covers.
#include <algorithm>
#include <cmath>

#include "platform/physics/simulation.h"

namespace engine::physics_detail {
namespace {

// Separating axes of a box centred at the origin with `half` extents along its own axes and
// a triangle already in the box's frame (the usual thirteen: three box faces, the triangle's
// face, nine edge crosses).
bool BoxTouchesTriangle(const btVector3& half, const btVector3& v0, const btVector3& v1,
                        const btVector3& v2) {
    auto separated = [&](const btVector3& axis) {
        const btScalar p0 = axis.dot(v0), p1 = axis.dot(v1), p2 = axis.dot(v2);
        const btScalar r =
            half.x() * std::fabs(axis.x()) + half.y() * std::fabs(axis.y()) + half.z() * std::fabs(axis.z());
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = std::min({v0[i], v1[i], v2[i]}), hi = std::max({v0[i], v1[i], v2[i]});
        if (lo > half[i] || hi < -half[i]) return false;
    }
    const btVector3 e0 = v1 - v0, e1 = v2 - v1, e2 = v0 - v2;
    if (separated(e0.cross(e1))) return false;
    const btVector3 edges[] = {e0, e1, e2};
    for (const btVector3& e : edges) {
        const btVector3 axes[] = {btVector3(0, -e.z(), e.y()), btVector3(e.z(), 0, -e.x()),
                                  btVector3(-e.y(), e.x(), 0)};
        for (const btVector3& a : axes)
            if (a.length2() > btScalar(1e-12) && separated(a)) return false;
    }
    return true;
}

}  // namespace

bool BoxTouchesTerrain(const ColliderRecord& terrain, const btTransform& terrainPose,
                       const btTransform& boxPose, const btVector3& half) {
    const int res = terrain.terrainResolution;
    if (res < 2 || terrain.heights.empty()) return false;
    const btScalar n = btScalar(res - 1);
    const btVector3 corner =
        terrainPose.getOrigin() - btVector3(n * terrain.cellX * btScalar(0.5),
                                            (terrain.terrainLow + terrain.terrainHigh) * btScalar(0.5),
                                            n * terrain.cellZ * btScalar(0.5));
    btVector3 lo, hi;
    btTransformAabb(half, 0, boxPose, lo, hi);
    auto cell = [&](btScalar world, btScalar origin, btScalar size) {
        return static_cast<int>(std::floor((world - origin) / size));
    };
    const int x0 = std::max(0, cell(lo.x(), corner.x(), terrain.cellX));
    const int x1 = std::min(res - 2, cell(hi.x(), corner.x(), terrain.cellX));
    const int z0 = std::max(0, cell(lo.z(), corner.z(), terrain.cellZ));
    const int z1 = std::min(res - 2, cell(hi.z(), corner.z(), terrain.cellZ));
    if (x0 > x1 || z0 > z1) return false;
    auto height = [&](int x, int z) {
        return corner.y() + btScalar(terrain.heights[static_cast<size_t>(z) * static_cast<size_t>(res) +
                                                     static_cast<size_t>(x)]);
    };
    // Wholly above or below the covered cells: no triangle can reach it.
    btScalar low = BT_LARGE_FLOAT, high = -BT_LARGE_FLOAT;
    for (int z = z0; z <= z1 + 1; ++z)
        for (int x = x0; x <= x1 + 1; ++x) {
            low = std::min(low, height(x, z));
            high = std::max(high, height(x, z));
        }
    if (lo.y() > high || hi.y() < low) return false;

    const btTransform toBox = boxPose.inverse();
    auto vertex = [&](int x, int z) {
        return toBox(btVector3(corner.x() + btScalar(x) * terrain.cellX, height(x, z),
                               corner.z() + btScalar(z) * terrain.cellZ));
    };
    // The collider's split: each cell is (x, z), (x+1, z), (x, z+1) and (x+1, z), (x+1, z+1), (x, z+1).
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const btVector3 v00 = vertex(x, z), v10 = vertex(x + 1, z), v01 = vertex(x, z + 1),
                            v11 = vertex(x + 1, z + 1);
            if (BoxTouchesTriangle(half, v00, v10, v01) || BoxTouchesTriangle(half, v10, v11, v01))
                return true;
        }
    return false;
}

}  // namespace engine::physics_detail
