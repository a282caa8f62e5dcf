// Ray casts (and the look for colliders near a box): Bullet's broad phase finds what the ray
// passes near; boxes, spheres, capsules
// and terrains are then hit exactly by our own tests (Bullet's general convex cast is both
// slower and only approximate, and its height field test walks the whole ray).
//
// A ray that starts inside a box, sphere or capsule does not hit it (an animal's look-out
// ray starts inside its own body and must see what lies beyond).
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/physics/simulation.h"

namespace engine::physics_detail {
namespace {

// Result of one shape test: the distance along the unit ray direction and the surface normal
// there. The tests fill it just before they return true, so it means nothing after a false.
struct ShapeHit {
    btScalar t = 0;
    btVector3 normal{0, 0, 0};
};

// Solves t*t + 2*b*t + cc = 0 for the nearer root, which holds only when d has unit length. A
// sphere of radius 2 centred 10 ahead gives b = -10, cc = 96, disc = 4 and t = 8.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar maxT,
               ShapeHit& out) {
    btVector3 m = o - c;
    btScalar b = m.dot(d);
    btScalar cc = m.length2() - r * r;
    // A start exactly on the surface (cc == 0) counts as inside. Past this line both roots lie
    // ahead of the start, so the smaller one is the entry.
    if (cc <= 0 || b > 0) return false;  // inside, or moving away
    btScalar disc = b * b - cc;
    if (disc < 0) return false;
    btScalar t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) return false;
    out.t = t;
    out.normal = (o + d * t - c) / r;
    return true;
}

// Slab test: each axis gives the stretch of the ray between two opposite faces, and the ray is in
// the box where all three overlap. With half sizes of 1, a start at (-5, 0, 0) and direction +x,
// the x slab gives 4 to 6, so the hit is at 4 with normal (-1, 0, 0).
bool RayBox(const btVector3& o, const btVector3& d, const btTransform& pose, const btVector3& half,
            btScalar maxT, ShapeHit& out) {
    const btMatrix3x3& basis = pose.getBasis();
    // A vector times a matrix multiplies by the transpose, which for a rotation is the inverse, so
    // no matrix has to be inverted.
    btVector3 lo = (o - pose.getOrigin()) * basis;  // into the box's axes
    btVector3 ld = d * basis;
    // The comparisons are strict: a start on a face is not inside and can hit that face at
    // distance 0.
    if (std::fabs(lo.x()) < half.x() && std::fabs(lo.y()) < half.y() && std::fabs(lo.z()) < half.z())
        return false;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar axisSign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them: it is between them for its whole
        // length or misses the box. This also avoids dividing by almost zero.
        if (std::fabs(ld[i]) < btScalar(1e-12)) {
            if (lo[i] < -half[i] || lo[i] > half[i]) return false;
            continue;
        }
        btScalar inv = 1 / ld[i];
        btScalar t1 = (-half[i] - lo[i]) * inv, t2 = (half[i] - lo[i]) * inv;
        btScalar sign = -1;  // entering through the -i face
        // With a negative direction the +i face is met first, so the distances swap and the normal
        // flips.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The entry is the latest of the three slab entries, and the axis that set it names the
        // face that was hit.
        if (t1 > enter) {
            enter = t1;
            axis = i;
            axisSign = sign;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    // A negative entry means the box lies behind the start, or the ray leaves from its surface.
    if (axis < 0 || enter < 0 || enter > maxT) return false;
    btVector3 n(0, 0, 0);
    n[axis] = axisSign;
    out.t = enter;
    out.normal = basis * n;
    return true;
}

// Projects p on the line and clamps to the ends; a segment of zero length gives a. For a = (0, 0,
// 0), b = (0, 4, 0) and p = (3, 10, 0), s is 40 / 16 = 2.5, clamped to 1, so the result is b.
btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 ab = b - a;
    btScalar len2 = ab.length2();
    btScalar s =
        len2 > 0 ? std::clamp(btScalar((p - a).dot(ab) / len2), btScalar(0), btScalar(1)) : btScalar(0);
    return a + ab * s;
}

bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, btScalar r,
                btScalar maxT, ShapeHit& out) {
    // This has to test the whole capsule, since RaySphere rejects only starts within its own
    // sphere. From the middle of a capsule with radius 1 and end centres 4 apart, a ray along the
    // axis would otherwise hit the end sphere at distance 1.
    if ((o - ClosestOnSegment(o, a, b)).length2() <= r * r) return false;  // inside
    // The capsule is a cylinder and two end spheres; the ray meets it where it first meets
    // any of them.
    btScalar best = BT_LARGE_FLOAT;
    btVector3 ba = b - a, oa = o - a;
    btScalar baba = ba.length2(), bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa), oaoa = oa.length2();
    // A shrinks to zero as the ray becomes parallel to the axis or the segment shrinks to a point.
    // The side wall then has no usable crossing and the end spheres decide alone.
    btScalar A = baba - bard * bard;
    if (A > btScalar(1e-12) * std::max(baba, btScalar(1))) {
        // The quadratic for the endless cylinder, A*t*t + 2*B*t + C = 0, scaled by baba to avoid a
        // division. For a = (0, 0, 0), b = (0, 4, 0), r = 1 and a ray from (-5, 2, 0) along +x: A
        // = 16, B = -80, C = 384, h = 256, so t = 4.
        btScalar B = baba * rdoa - baoa * bard;
        btScalar C = baba * oaoa - baoa * baoa - r * r * baba;
        btScalar h = B * B - A * C;
        if (h >= 0) {
            btScalar t = (-B - std::sqrt(h)) / A;
            // The hit's place along the axis, scaled so that 0 is at a and baba at b. Outside that
            // range the wall does not exist and the spheres take over.
            btScalar y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) best = t;
        }
    }
    ShapeHit cap;
    if (RaySphere(o, d, a, r, maxT, cap)) best = std::min(best, cap.t);
    if (RaySphere(o, d, b, r, maxT, cap)) best = std::min(best, cap.t);
    // Catches a wall hit beyond maxT, which was not checked above, and also the case where nothing
    // was hit and best is still huge.
    if (best > maxT) return false;
    out.t = best;
    btVector3 p = o + d * best;
    // Pointing away from the nearest point of the axis gives the right normal for both the wall
    // and the round ends.
    out.normal = (p - ClosestOnSegment(p, a, b)).normalized();
    return true;
}

// Exact test of one primitive shape placed at `pose`; false for shapes it does not know.
bool RayPrimitive(const btVector3& o, const btVector3& d, const btCollisionShape& shape,
                  const btTransform& pose, btScalar maxT, ShapeHit& out, bool& handled) {
    // Lets the caller tell a miss from a shape this function cannot test, as both return false.
    handled = true;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return RaySphere(o, d, pose.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius(),
                             maxT, out);
        case BOX_SHAPE_PROXYTYPE:
            // Bullet keeps a box's half extents reduced by its collision margin; this call gives
            // the full size.
            return RayBox(o, d, pose, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), maxT,
                          out);
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            btVector3 axis(0, 0, 0);
            // Bullet's half height leaves out the round ends, so the two points passed on are the
            // centres of the end spheres.
            axis[cap.getUpAxis()] = cap.getHalfHeight();
            return RayCapsule(o, d, pose * -axis, pose * axis, cap.getRadius(), maxT, out);
        }
        default:
            handled = false;
            return false;
    }
}

// Two-sided ray / triangle test; the normal faces the ray.
bool RayTriangle(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b,
                 const btVector3& c, btScalar maxT, ShapeHit& out) {
    // The Moller-Trumbore test: u and v are the hit's weights along e1 and e2, and the point is in
    // the triangle when neither is negative and their sum is at most 1.
    btVector3 e1 = b - a, e2 = c - a;
    btVector3 p = d.cross(e2);
    btScalar det = e1.dot(p);
    // det is near zero when the ray runs parallel to the triangle or the triangle has no area. Its
    // sign is not checked, so both sides can be hit.
    if (std::fabs(det) < btScalar(1e-12)) return false;
    btScalar inv = 1 / det;
    btVector3 s = o - a;
    btScalar u = s.dot(p) * inv;
    if (u < 0 || u > 1) return false;
    btVector3 q = s.cross(e1);
    btScalar v = d.dot(q) * inv;
    if (v < 0 || u + v > 1) return false;
    btScalar t = e2.dot(q) * inv;
    if (t < 0 || t > maxT) return false;
    btVector3 n = e1.cross(e2);
    if (n.dot(d) > 0) n = -n;
    out.t = t;
    out.normal = n.normalized();
    return true;
}

// A terrain: walks the grid cells under the ray in order and stops at the first cell it
// hits, testing the same two triangles per cell as the collider (split from (x+1, z) to
// (x, z+1)).
bool RayTerrain(const btVector3& o, const btVector3& d, const ColliderRecord& r, const btTransform& pose,
                btScalar maxT, ShapeHit& out) {
    const int res = r.terrainResolution;
    if (res < 2 || r.heights.empty()) return false;
    const btScalar n = btScalar(res - 1);
    // The pose's origin is the middle of the height field, halfway between its lowest and highest
    // values, so this steps back to where sample (0, 0) would stand at height 0. The pose's
    // rotation is not used: the grid lies along the world axes.
    btVector3 corner = pose.getOrigin() - btVector3(n * r.cellX * btScalar(0.5),
                                                    (r.terrainLow + r.terrainHigh) * btScalar(0.5),
                                                    n * r.cellZ * btScalar(0.5));
    // The ray in grid units (x, z) and world height (y), clipped to the terrain's box.
    btVector3 g((o.x() - corner.x()) / r.cellX, o.y() - corner.y(), (o.z() - corner.z()) / r.cellZ);
    // Start and direction are divided by the same cell sizes, so t remains a world distance and
    // can be compared with maxT.
    btVector3 gd(d.x() / r.cellX, d.y(), d.z() / r.cellZ);
    btScalar t0 = 0, t1 = maxT;
    const btScalar lo[3] = {0, r.terrainLow, 0}, hi[3] = {n, r.terrainHigh, n};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(gd[i]) < btScalar(1e-12)) {
            if (g[i] < lo[i] || g[i] > hi[i]) return false;
            continue;
        }
        // Narrows t0 to t1 to the part of the ray inside the terrain's box. A start inside the box
        // keeps t0 at 0.
        btScalar a = (lo[i] - g[i]) / gd[i], b = (hi[i] - g[i]) / gd[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    auto height = [&](int x, int z) {
        return btScalar(
            r.heights[static_cast<size_t>(z) * static_cast<size_t>(res) + static_cast<size_t>(x)]);
    };
    auto vertex = [&](int x, int z) {
        return btVector3(corner.x() + btScalar(x) * r.cellX, corner.y() + height(x, z),
                         corner.z() + btScalar(z) * r.cellZ);
    };
    // Cell stepping (one cell at a time along the ray, in order).
    btVector3 start = g + gd * t0;
    // A start on the far edge floors to a cell that does not exist: with 5 samples a side, x = 4
    // gives 4, and the last cell is 3.
    int cx = std::clamp(static_cast<int>(std::floor(start.x())), 0, res - 2);
    int cz = std::clamp(static_cast<int>(std::floor(start.z())), 0, res - 2);
    int stepX = gd.x() > 0 ? 1 : -1, stepZ = gd.z() > 0 ? 1 : -1;
    // Distance from the start point to the edge where the ray leaves this cell on one axis;
    // callers add t0. At 2.25 in cell 2 with direction 0.5 it is (3 - 2.25) / 0.5 = 1.5. Measuring
    // from the start each time keeps rounding errors from adding up.
    auto nextBoundary = [&](btScalar pos, btScalar dirComp, int cell, int step) -> btScalar {
        if (std::fabs(dirComp) < btScalar(1e-12)) return BT_LARGE_FLOAT;
        btScalar edge = btScalar(step > 0 ? cell + 1 : cell);
        return (edge - pos) / dirComp;
    };
    btScalar tEnter = t0;
    while (tEnter <= t1) {
        btScalar tExitX = t0 + nextBoundary(start.x(), gd.x(), cx, stepX);
        btScalar tExitZ = t0 + nextBoundary(start.z(), gd.z(), cz, stepZ);
        btScalar tExit = std::min({tExitX, tExitZ, t1});
        // Skip the cell when the ray passes wholly above (or below) its four corners.
        btScalar h00 = height(cx, cz), h10 = height(cx + 1, cz), h01 = height(cx, cz + 1),
                 h11 = height(cx + 1, cz + 1);
        btScalar cellLow = std::min({h00, h10, h01, h11}), cellHigh = std::max({h00, h10, h01, h11});
        // The ray's height changes linearly, so its extremes within the cell are at the entry and
        // the exit.
        btScalar yIn = g.y() + gd.y() * tEnter, yOut = g.y() + gd.y() * tExit;
        if (!(std::min(yIn, yOut) > cellHigh || std::max(yIn, yOut) < cellLow)) {
            ShapeHit h1, h2;
            btVector3 v00 = vertex(cx, cz), v10 = vertex(cx + 1, cz), v01 = vertex(cx, cz + 1),
                      v11 = vertex(cx + 1, cz + 1);
            // A ray can cross both triangles of a cell, over a ridge for example, so both are
            // tested and the nearer hit wins.
            bool hit1 = RayTriangle(o, d, v00, v10, v01, maxT, h1);
            bool hit2 = RayTriangle(o, d, v10, v11, v01, maxT, h2);
            if (hit1 || hit2) {
                out = hit1 && (!hit2 || h1.t <= h2.t) ? h1 : h2;
                return true;
            }
        }
        if (tExit >= t1) break;
        // When the ray leaves through a corner the two exits are equal: z steps first, and x
        // follows in the next round at the same distance.
        if (tExitX < tExitZ) {
            cx += stepX;
        } else {
            cz += stepZ;
        }
        // Keeps the height lookups within the grid when the ray runs out over its edge.
        if (cx < 0 || cz < 0 || cx > res - 2 || cz > res - 2) break;
        tEnter = tExit;
    }
    return false;
}

}  // namespace

// Visits what the broad phase finds along the ray and keeps the hits that count.
struct RayVisitor : btBroadphaseRayCallback {
    const Simulation* sim = nullptr;
    btVector3 from, dir;
    btScalar length = 0;
    int layerMask = ~0;
    bool hitTriggers = true;
    bool all = false;
    struct Hit {
        ColliderRecord* record;
        btScalar t;
        btVector3 normal;
    };
    // The nearest hit so far, used when `all` is false; a null record means none yet.
    Hit best{nullptr, 0, {0, 0, 0}};
    std::vector<Hit> hits;

    // Fills the base class fields that Bullet's tree walk reads. A zero component gets a huge
    // inverse in place of infinity, which could turn into NaN when multiplied by zero.
    RayVisitor(const btVector3& f, const btVector3& unitDir, btScalar len)
        : from(f), dir(unitDir), length(len) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unitDir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unitDir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = len;
    }

    // In closest mode the limit shrinks to the best hit so far, so later shapes can only report
    // something as near or nearer. When gathering all hits it stays at the full length.
    btScalar Reach() const { return all || !best.record ? length : best.t; }

    // Layer n is bit n of the mask, so layer 3 needs bit value 8. The range check comes first
    // because shifting by a number outside 0 to 31 is undefined.
    bool Counts(const ColliderRecord* r) const {
        if (!r || !r->collider) return false;
        if (!hitTriggers && r->trigger) return false;
        int layer = r->collider->gameObject()->layer;
        return layer >= 0 && layer <= 31 && (layerMask & (1 << layer));
    }

    void Keep(ColliderRecord* r, btScalar t, const btVector3& n) {
        if (all)
            hits.push_back({r, t, n});
        else if (!best.record || t < best.t)
            best = {r, t, n};
    }

    void TryShape(ColliderRecord* r, const btCollisionShape& shape, const btTransform& pose) {
        if (!Counts(r)) return;
        ShapeHit h;
        bool handled = false;
        if (RayPrimitive(from, dir, shape, pose, Reach(), h, handled)) {
            // Terrain is tried only when the primitive test did not know the shape; a shape of any
            // further kind gives no hit.
            Keep(r, h.t, h.normal);
        } else if (!handled && shape.getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
            if (RayTerrain(from, dir, *r, pose, Reach(), h)) Keep(r, h.t, h.normal);
        }
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        int category = obj->getUserIndex();
        if (category & kInert) return true;
        if (!hitTriggers && (category & kTrigger)) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& pose = obj->getWorldTransform();
        // One object can carry several colliders as children of a compound. The child index finds
        // the collider's record, and -1 stands for an object with a single shape.
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                TryShape(sim->ColliderFor(obj, i), *compound->getChildShape(i),
                         pose * compound->getChildTransform(i));
        } else {
            TryShape(sim->ColliderFor(obj, -1), *shape, pose);
        }
        return true;
    }
};

bool Simulation::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                         bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all) {
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too. On this return `closest` and
    // `all` are left as they were.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0)) return false;
    // Has to come before the broad phase is read, so that the query sees the synced scene.
    SyncFromScene(false);
    Vector3 dir = direction / length;
    // The broad phase needs a finite ray: stop it where the world ends.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    btVector3 o = ToBt(origin);
    // Takes the farther side on each axis, so the length reaches past every point of the box. With
    // bounds of -10 to 10 and a start at (4, 0, 0) this is (14, 10, 10), about 19.9 long, and
    // reach is about 20.9.
    btVector3 farthest(std::max(std::fabs(o.x() - lo.x()), std::fabs(o.x() - hi.x())),
                       std::max(std::fabs(o.y() - lo.y()), std::fabs(o.y() - hi.y())),
                       std::max(std::fabs(o.z() - lo.z()), std::fabs(o.z() - hi.z())));
    float reach = static_cast<float>(farthest.length()) + 1.0f;
    float distance = std::isfinite(maxDistance) ? std::min(maxDistance, reach) : reach;

    RayVisitor visitor(o, ToBt(dir), distance);
    visitor.sim = this;
    visitor.layerMask = layerMask;
    visitor.hitTriggers = hitTriggers;
    visitor.all = all != nullptr;
    broadphase_->rayTest(o, o + ToBt(dir) * distance, visitor);

    auto toHit = [&](const RayVisitor::Hit& h) {
        RaycastHit hit;
        hit.collider = h.record->collider;
        hit.gameObject = hit.collider->gameObject();
        // A collider without a body reports its own transform, one with a body the body's
        // transform.
        hit.rigidbody = h.record->body ? h.record->body->rigidbody : nullptr;
        hit.transform = hit.rigidbody ? hit.rigidbody->transform() : hit.collider->transform();
        hit.distance = static_cast<float>(h.t);
        hit.point = origin + dir * hit.distance;
        btVector3 n = h.normal;
        if (n.length2() > 0) n.normalize();
        hit.normal = FromBt(n);
        return hit;
    };
    if (all) {
        // One hit per collider (a terrain is crossed at several places), nearest first.
        std::unordered_map<const ColliderRecord*, size_t> seen;
        std::vector<RayVisitor::Hit> unique;
        for (const auto& h : visitor.hits) {
            // The index stored is the place the hit is about to take in `unique`. Hits A at 9, B
            // at 4 and A at 6 leave A at 6 and B at 4, which sort to B, A.
            auto [it, fresh] = seen.try_emplace(h.record, unique.size());
            if (fresh)
                unique.push_back(h);
            else if (h.t < unique[it->second].t)
                unique[it->second] = h;
        }
        std::stable_sort(unique.begin(), unique.end(),
                         [](const auto& x, const auto& y) { return x.t < y.t; });
        all->clear();
        for (const auto& h : unique) all->push_back(toHit(h));
        if (closest && !unique.empty()) *closest = all->front();
        return !unique.empty();
    }
    if (!visitor.best.record) return false;
    if (closest) *closest = toHit(visitor.best);
    return true;
}

// Gathers the colliders whose boxes meet a box.
struct BoxVisitor : btBroadphaseAabbCallback {
    const Simulation* sim = nullptr;
    btVector3 lo, hi;
    int layerMask = ~0;
    bool hitTriggers = true;
    std::vector<ColliderBox> found;

    void Keep(ColliderRecord* r, const btVector3& boxLo, const btVector3& boxHi) {
        if (!r || !r->collider || (!hitTriggers && r->trigger)) return;
        const int layer = r->collider->gameObject()->layer;
        if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) return;
        // The broad phase may report an object whose box only covers several children. Children
        // spanning -1 to 1 and 9 to 11 share a box from -1 to 11, yet neither is near 5. Boxes
        // that just touch count.
        if (!TestAabbAgainstAabb2(lo, hi, boxLo, boxHi)) return;
        ColliderBox c;
        c.collider = r->collider;
        c.bounds.SetMinMax(FromBt(boxLo), FromBt(boxHi));
        found.push_back(c);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int category = obj->getUserIndex();
        if (category & kInert) return true;
        if (!hitTriggers && (category & kTrigger)) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                btVector3 a, b;
                compound->getChildShape(i)->getAabb(obj->getWorldTransform() * compound->getChildTransform(i),
                                                    a, b);
                Keep(sim->ColliderFor(obj, i), a, b);
            }
        } else {
            // A single shape needs no new box: the one held by the broad phase is used.
            Keep(sim->ColliderFor(obj, -1), proxy->m_aabbMin, proxy->m_aabbMax);
        }
        return true;
    }
};

// Compares boxes only, so a collider can be listed although its actual shape does not reach the
// query box. The results come in no set order.
std::vector<ColliderBox> Simulation::CollidersNear(const Bounds& box, int layerMask, bool hitTriggers) {
    SyncFromScene(false);
    BoxVisitor visitor;
    visitor.sim = this;
    visitor.lo = ToBt(box.min());
    visitor.hi = ToBt(box.max());
    visitor.layerMask = layerMask;
    visitor.hitTriggers = hitTriggers;
    broadphase_->aabbTest(visitor.lo, visitor.hi, visitor);
    // `found` is a member, not a local variable, so without the move the list would be copied.
    return std::move(visitor.found);
}

}  // namespace engine::physics_detail
