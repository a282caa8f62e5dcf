/*
 * Registers the fields and live values common to colliders, finds the body a collider moves with,
 * and computes its world box. OnEnable hands the collider to the current physics world and
 * OnDisable takes it out. In between, record_ links it to its simulation, which then answers for
 * bodies and touches; without a record, the touch list is empty and the body is found by walking
 * the scene tree.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/simulation.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"

namespace engine {

SAURHUNT_REFLECT(Collider) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("material", &Collider::material);
    t.Computed("attachedRigidbody", [](const Collider& c) {
        Rigidbody* rb = c.attachedRigidbody();
        return rb ? Json(PathOf(rb->gameObject())) : Json(nullptr);
    });
    // Paths of what it touches (or overlaps, for triggers) after the last step.
    t.Computed("touching", [](const Collider& c) {
        Json out = Json::array();
        if (c.record_)
            for (Collider* other : c.record_->sim->TouchingOf(c)) out.push_back(PathOf(other->gameObject()));
        return out;
    });
    t.Computed("bounds", [](const Collider& c) {
        Bounds b = c.bounds();
        return Json{{"center", Codec<Vector3>::Encode(b.center)}, {"size", Codec<Vector3>::Encode(b.size())}};
    });
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_) {
        // The simulation knows once pending changes (and re-parentings) are applied.
        record_->sim->SyncFromScene(false);
        // Tested a second time because the sync has just run and the simulation is able to change
        // record_. A record without a body means the collider is static.
        if (record_) return record_->body ? record_->body->rigidbody : nullptr;
    }
    // Outside the simulation a terrain counts as static, even below a rigid body.
    if (dynamic_cast<const TerrainCollider*>(this)) return nullptr;
    // Starts at the collider's own object and goes up, so the nearest active and enabled body
    // wins.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    ColliderShape s = Shape();
    const Transform& t = *transform();
    Bounds out;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vector3 half = s.size * 0.5f;
            // Starts as a point at the box's own centre; a default Bounds would drag the world
            // origin in.
            out = Bounds(t.TransformPoint(s.center), Vector3(0));
            for (int i = 0; i < 8; ++i) {
                // The low three bits of i pick the sign on each axis: i = 5 gives +x, -y, +z.
                // Transforming all eight corners keeps the box right under rotation.
                Vector3 corner = s.center + Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                    i & 4 ? half.z : -half.z);
                out.Encapsulate(t.TransformPoint(corner));
            }
            break;
        }
        case ColliderShape::Kind::Sphere: {
            Vector3 scale = glm::abs(t.lossyScale());
            // A sphere stays round under uneven scale, so the largest axis sets its radius.
            float r = s.radius * std::max({scale.x, scale.y, scale.z});
            out = Bounds(t.TransformPoint(s.center), Vector3(2 * r));
            break;
        }
        case ColliderShape::Kind::Capsule: {
            Vector3 scale = glm::abs(t.lossyScale());
            int axis = std::clamp(s.direction, 0, 2);
            float r = s.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // Distance from the centre to each cap's centre. Height 2 and radius 0.5 at scale 1
            // give 1 - 0.5 = 0.5; height 0.5 gives -0.25, raised to 0, which leaves a sphere.
            float half = std::max(s.height * scale[axis] * 0.5f - r, 0.0f);
            Vector3 dir(0);
            dir[axis] = 1;
            Vector3 c = t.TransformPoint(s.center);
            Vector3 a = c + t.rotation() * dir * half, b = c - t.rotation() * dir * half;
            out.SetMinMax(glm::min(a, b) - Vector3(r), glm::max(a, b) + Vector3(r));
            break;
        }
        case ColliderShape::Kind::Terrain: {
            Vector3 p = t.position();
            const TerrainData* data = s.terrain ? s.terrain->terrainData.get() : nullptr;
            if (!data) return Bounds(p, Vector3(0));
            // Only the position places a terrain; rotation and scale do not enter.
            out.SetMinMax(p + Vector3(0, data->minHeight(), 0),
                          p + Vector3(data->size().x, data->maxHeight(), data->size().z));
            break;
        }
    }
    return out;
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Add(*this);
}

void Collider::OnDisable() {
    // Goes through the record's own simulation, not the current world, so the collider leaves the
    // one that holds it.
    if (record_) record_->sim->Remove(*this);
}

}  // namespace engine
