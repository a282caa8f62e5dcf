// The Bullet side of a world's physics: records, building, sync with transforms, the step,
// contact events and ray casts.
//
// Index:
//   set-up and filters
//   adding and removing
//   building shapes, static colliders and bodies
//   sync with the scene
//   the step and its events
//   (ray casts: raycast.cpp)
#include "platform/physics/simulation.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"

namespace engine::physics_detail {
namespace {

// Near applies this to each axis by itself, while NearPose applies it to the straight distance
// between two origins.
constexpr float kPoseEpsilon = 1e-5f;
// Stands in where a collider has no material. BuildStatic and BuildBody store its square root, so
// two default sides multiply back to 0.6 (0.775 * 0.775).
constexpr float kDefaultFriction = 0.6f;
// Rigidbody angular velocities are kept in degrees per second and Bullet's in radians, so values
// are divided by this on the way in and multiplied on the way out.
constexpr btScalar kRadToDeg = btScalar(57.29577951308232);

bool Near(const Vector3& a, const Vector3& b, float eps = kPoseEpsilon) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

bool NearPose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseEpsilon * kPoseEpsilon) return false;
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared.
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(qa.dot(qb)) > 1.0 - 1e-9;
}

// Shapes are built from sizes without sign. A scale that only changes sign, from 2 to -2,
// therefore compares equal in SyncPoses and causes no rebuild.
Vector3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

// Drag is "per second"; Bullet damps by (1 - d) ^ dt. Pick d so one fixed step scales the
// velocity by 1 / (1 + drag * dt).
btScalar BulletDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // With drag 1 and dt 0.02, keep is 1 / 1.02 = 0.980 and d is 1 - 0.980 ^ 50, about 0.63.
    // Bullet's own (1 - 0.63) ^ 0.02 then gives 0.980 again for the step.
    double keep = 1.0 / (1.0 + double(drag) * dt);
    double d = 1.0 - std::pow(keep, 1.0 / dt);
    return btScalar(std::clamp(d, 0.0, 1.0));
}

// Gives 0 for a frozen axis and 1 for a free one. The caller passes the three flags to test, so
// the same code serves position and rotation.
btVector3 FreezeFactor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                       RigidbodyConstraints z) {
    return btVector3(HasConstraints(c, x) ? 0 : 1, HasConstraints(c, y) ? 0 : 1,
                     HasConstraints(c, z) ? 0 : 1);
}

// The middle of a body's shape (its origin may be anywhere, e.g. at a creature's feet).
btVector3 ShapeCentre(const btRigidBody& body) {
    btVector3 lo, hi;
    // The box is taken in world space at the body's current pose, so this must be asked before the
    // step when the position before the step is wanted.
    body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
    return (lo + hi) * btScalar(0.5);
}

// Which collision objects need to meet in the narrow phase: at least one dynamic side, or a
// trigger with a rigid body on at least one side. Parts of one body never meet.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int c0 = o0->getUserIndex(), c1 = o1->getUserIndex();
        // kInert marks a body with no solid shape and wins over the other bits. Triggers on such a
        // body carry their own index without it and can still pair.
        if ((c0 | c1) & kInert) return false;
        // BuildBody gives a dynamic body's triggers the kDynamic bit too, so they take this branch
        // and meet static and kinematic objects alike.
        if ((c0 | c1) & kDynamic) return !SameBody(o0, o1);
        bool anyTrigger = (c0 | c1) & kTrigger;
        bool anyBody = (c0 | c1) & kKinematic;
        // A kinematic body against a static trigger passes. Against a static solid it fails for
        // want of a trigger, and a static trigger against a static solid fails for want of a body.
        return anyTrigger && anyBody && !SameBody(o0, o1);
    }
    // The address of the BodyRecord serves as the identity: body objects point to it directly,
    // collider objects point to a ColliderRecord that knows its owner. A static collider gives
    // null.
    static const void* BodyKey(const btCollisionObject* o) {
        if (o->getUserIndex2() == kBodyObject) return o->getUserPointer();
        auto* r = static_cast<const ColliderRecord*>(o->getUserPointer());
        return r ? static_cast<const void*>(r->body) : nullptr;
    }
    static bool SameBody(const btCollisionObject* a, const btCollisionObject* b) {
        // Two static colliders both give null, and that must not count as one shared body, so a
        // null key fails at once.
        const void* ka = BodyKey(a);
        return ka && ka == BodyKey(b);
    }
};

// The narrow phase of one pair. A body's box trigger meeting a terrain is only asked
// whether it overlaps (BoxTouchesTerrain), which costs a fraction of Bullet's contact points
// against the ground's triangles; every other pair goes to Bullet.
void TriggerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto boxTrigger = [](const btCollisionObject* o) {
        // The shape type is checked here because the trigger's shape is cast to btBoxShape further
        // down without another look.
        return (o->getUserIndex() & kTrigger) && o->getUserIndex2() == kColliderObject &&
               o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    };
    auto terrain = [](const btCollisionObject* o) {
        // The exact comparison with kStatic leaves out a terrain that is itself a trigger, since
        // that one also has the kTrigger bit.
        return o->getUserIndex() == kStatic && o->getUserIndex2() == kColliderObject &&
               o->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
    };
    // Bullet may hand over the pair in either order, so both ways round are tried.
    btCollisionObject* trigger = boxTrigger(o0) && terrain(o1)   ? o0
                                 : boxTrigger(o1) && terrain(o0) ? o1
                                                                 : nullptr;
    if (!trigger) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // The default callback makes this same test first; taking over the pair means making it here.
    if (!dispatcher.needsCollision(o0, o1)) return;
    // Bullet's algorithm is still made (and with it the pair's empty manifold), though never
    // run: the dispatcher's list of manifolds, and so the order the solver meets contacts in,
    // stays as it would be.
    if (!pair.m_algorithm) {
        // The wrappers only serve to look up the algorithm. It is then kept in the pair, so later
        // steps skip this block.
        btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
        pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    }
    btCollisionObject* ground = trigger == o0 ? o1 : o0;
    auto* tr = static_cast<ColliderRecord*>(trigger->getUserPointer());
    auto* gr = static_cast<ColliderRecord*>(ground->getUserPointer());
    const auto* box = static_cast<const btBoxShape*>(trigger->getCollisionShape());
    // No contact points come of this pair, so the touch is reported to the simulation directly
    // instead of being read from a manifold.
    if (BoxTouchesTerrain(*gr, ground->getWorldTransform(), trigger->getWorldTransform(),
                          box->getHalfExtentsWithMargin()))
        tr->sim->NoteTriggerOnTerrain(*tr, *gr);
}

}  // namespace

// --- set-up and filters --------------------------------------------------------------------

namespace {
// Bullet's default pools hold 4096 contact manifolds and pair algorithms (3.6 MB, every page
// touched up front); a level needs a few hundred, and past the pools Bullet allocates.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

// The world keeps raw pointers to the configuration, dispatcher, broadphase and solver. C++
// initialises members in the order the class declares them, whatever this list says, so those four
// must be declared before world_; that also destroys them after it.
Simulation::Simulation()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      filter_(std::make_unique<PairFilter>()) {
    // The pair cache keeps a raw pointer, so filter_ has to live for as long as pairs are being
    // made.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dispatcher_->setNearCallback(TriggerNearCallback);
    world_->setGravity(btVector3(0, 0, 0));  // each body gets the global gravity itself
    // Static colliders move only when we move them (and then we update their boxes).
    world_->setForceUpdateAllAabbs(false);
}

// Objects leave the world while it still exists, and the record_ pointers are cleared so that a
// component outliving the simulation does not point at a freed record.
Simulation::~Simulation() {
    for (auto& b : bodies_) {
        if (b->body) world_->removeRigidBody(b->body.get());
        if (b->rigidbody) b->rigidbody->record_ = nullptr;
    }
    for (auto& r : colliders_) {
        if (r->object) world_->removeCollisionObject(r->object.get());
        if (r->collider) r->collider->record_ = nullptr;
    }
}

// --- adding and removing -------------------------------------------------------------------

void Simulation::Add(Collider& c) {
    // A non-null record_ means the component is registered already, so a second Add does nothing.
    // No Bullet object is made here; the topology flag leaves owner and shape to the next Flush.
    if (c.record_) return;
    auto r = std::make_unique<ColliderRecord>();
    r->sim = this;
    r->collider = &c;
    r->xf = c.transform();
    c.record_ = r.get();
    colliders_.push_back(std::move(r));
    topologyDirty_ = true;
}

void Simulation::Remove(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    // Detach comes first because it marks the old body dirty, which makes the next Flush rebuild
    // it without this collider.
    if (r->body) Detach(*r);
    RemoveObject(*r);
    // The body's compound, or the body itself, may still point at this shape until it is rebuilt.
    // Flush empties retired_ after the bodies are done.
    if (r->btShape) retired_.push_back(std::move(r->btShape));
    c.record_ = nullptr;
    // Both lists hold raw pointers and are refilled only by Flush, so the record must be taken out
    // of them before it is destroyed.
    std::erase(terrains_, r);
    std::erase(statics_, r);
    // This destroys the record, so r must not be used after it.
    std::erase_if(colliders_, [&](const auto& p) { return p.get() == r; });
}

void Simulation::Add(Rigidbody& b) {
    if (b.record_) return;
    auto r = std::make_unique<BodyRecord>();
    r->sim = this;
    r->rigidbody = &b;
    r->xf = b.transform();
    b.record_ = r.get();
    bodies_.push_back(std::move(r));
    // Colliders on this object or below it may have a new nearest body, so owners are worked out
    // again in the next Flush.
    topologyDirty_ = true;
}

void Simulation::Remove(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    if (b->body) {
        // The motion is saved in the component, the angular part in degrees. BuildBody starts from
        // these values if the component is added again.
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity() * kRadToDeg);
    }
    RemoveBody(*b);
    // The members are marked dirty here because ReassignOwners skips a collider whose owner is
    // unchanged: one that finds no other body goes from null to null and would otherwise not be
    // built as static.
    for (ColliderRecord* m : b->members) {
        RemoveObject(*m);
        m->body = nullptr;
        m->dirty = true;
    }
    rb.record_ = nullptr;
    std::erase_if(bodies_, [&](const auto& p) { return p.get() == b; });
    // Its colliders become static or join a body further up.
    topologyDirty_ = true;
}

void Simulation::Detach(ColliderRecord& r) {
    BodyRecord* b = r.body;
    // members loses the collider, but shapeMembers keeps a null in its slot. Its positions match
    // the child indexes of the compound, which ColliderFor relies on, so erasing the slot would
    // shift the colliders after it.
    std::erase(b->members, &r);
    // The body's shape may still point at this collider's shape until it is rebuilt.
    std::replace(b->shapeMembers.begin(), b->shapeMembers.end(), &r, static_cast<ColliderRecord*>(nullptr));
    b->dirty = true;
    anyDirty_ = true;
    r.body = nullptr;
    r.dirty = true;
}

void Simulation::RemoveObject(ColliderRecord& r) {
    if (!r.object) return;
    // The world holds a raw pointer to the object, so it is taken out before it is destroyed.
    world_->removeCollisionObject(r.object.get());
    r.object.reset();
}

void Simulation::RemoveBody(BodyRecord& b) {
    // The body leaves the world first, and is then destroyed before the compound or empty shape it
    // points at. The members' own shapes belong to their records and stay.
    if (b.body) world_->removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.empty.reset();
    b.shapeMembers.clear();
}

BodyRecord* Simulation::FindOwner(const Collider& c) const {
    if (dynamic_cast<const TerrainCollider*>(&c)) return nullptr;
    // The search starts at the collider's own object and goes up, so the nearest registered
    // Rigidbody wins: with one on the root and one on an arm, a hand's collider belongs to the
    // arm. A Rigidbody without a record is passed over.
    for (const Transform* t = c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->record_) return rb->record_;
    return nullptr;
}

void Simulation::ReassignOwners() {
    for (auto& rp : colliders_) {
        ColliderRecord& r = *rp;
        // Kept so that SyncPoses can tell a re-parented collider from one that only moved.
        r.parent = r.collider->transform()->parent();
        BodyRecord* owner = FindOwner(*r.collider);
        // A collider that keeps its owner keeps its shape and Bullet object, so adding one
        // component does not rebuild the whole scene.
        if (owner == r.body) continue;
        if (r.body) Detach(r);
        // The old object was made for the old owner: a static one, or a trigger carrying the old
        // body's index bits.
        RemoveObject(r);
        r.body = owner;
        r.dirty = true;
        if (owner) {
            owner->members.push_back(&r);
            owner->dirty = true;
        }
    }
}

void Simulation::Flush() {
    if (!topologyDirty_ && !anyDirty_) return;
    // Owners come first, since they decide whether a collider is built as static or as part of a
    // body.
    if (topologyDirty_) ReassignOwners();
    // Both flags are cleared only after ReassignOwners, because Detach inside it sets anyDirty_.
    topologyDirty_ = false;
    anyDirty_ = false;
    for (auto& r : colliders_)
        if (r->dirty && !r->body) BuildStatic(*r);
    for (auto& b : bodies_)
        if (b->dirty) BuildBody(*b);
    // The dirty bodies have been rebuilt by now and no longer point at the old shapes, so those
    // can be freed.
    retired_.clear();
    terrains_.clear();
    statics_.clear();
    for (auto& r : colliders_) {
        // Only solid terrains that were really built are listed; KeepAboveTerrains works from this
        // list.
        if (r->object && !r->trigger && r->shape.kind == ColliderShape::Kind::Terrain)
            terrains_.push_back(r.get());
        if (!r->body) statics_.push_back(r.get());
    }
}

// --- building ------------------------------------------------------------------------------

bool Simulation::BuildShape(ColliderRecord& r, const Vector3& scale) {
    // A collider that changed owner can get its new shape before its old body is rebuilt, for
    // static colliders are built first. The old shape is set aside so that body does not point at
    // freed memory.
    if (r.btShape) retired_.push_back(std::move(r.btShape));
    r.heights.clear();
    const ColliderShape& s = r.shape;
    // Drops the sign and keeps a lower limit, so a size of zero gives 0.0001 rather than a shape
    // without extent.
    auto positive = [](float v) { return std::max(std::fabs(v), 1e-4f); };
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet wants half extents: size (2, 1, 1) with scale (1, 3, 1) gives (1, 1.5, 0.5).
            Vector3 half = glm::abs(s.size * scale) * 0.5f;
            r.btShape = MakePaddedBox(btVector3(positive(half.x), positive(half.y), positive(half.z)));
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 with scale (1,
            // 2, 1) becomes 1.
            float k = std::max({scale.x, scale.y, scale.z});
            r.btShape = MakePaddedSphere(positive(s.radius * k));
            break;
        }
        case ColliderShape::Kind::Capsule: {
            // The direction is used as an index into the scale, so a value outside 0 to 2 is
            // clamped first.
            int axis = std::clamp(s.direction, 0, 2);
            float along = scale[axis];
            // The modulo picks the two other axes: for axis 1 they are 2 and 0. The larger one
            // scales the radius, as the cross-section must stay round.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float radius = positive(s.radius * across);
            // The collider's height includes the round ends. Height 2 with radius 0.5 leaves a
            // cylinder of 1, and height 0.5 would leave -0.5, so it becomes 0 and the capsule a
            // sphere.
            float cylinder = std::max(s.height * along - 2 * radius, 0.0f);
            r.btShape = MakePaddedCapsule(axis, radius, cylinder);
            break;
        }
        case ColliderShape::Kind::Terrain: {
            const TerrainData* data = s.terrain ? s.terrain->terrainData.get() : nullptr;
            if (!data) {
                // The flag stays on the record, so repeated rebuilds log this once. Returning
                // false leaves the record without a shape, and the callers then make no object for
                // it.
                if (!r.warnedNoTerrain)
                    Log("TerrainCollider on " + r.collider->gameObject()->Path() +
                        ": no Terrain with terrain data on the object");
                r.warnedNoTerrain = true;
                return false;
            }
            int res = data->resolution();
            // Bullet does not copy the samples but keeps the pointer passed below, so this vector
            // must live with the shape and must not be resized while the shape is in use.
            r.heights.resize(data->heights().size());
            // A sample of 0.5 on terrain data with size().y of 100 is stored as 50.
            for (size_t i = 0; i < r.heights.size(); ++i) r.heights[i] = data->heights()[i] * data->size().y;
            float lo = data->minHeight(), hi = data->maxHeight();
            // The 1 after the height range is the index of the up axis, y. Bullet places the
            // shape's origin halfway between lo and hi, an offset that ColliderPose adds back.
            auto hf =
                std::make_unique<btHeightfieldTerrainShape>(res, res, r.heights.data(), lo, hi, 1, false);
            Vector2 cell = data->cellSize();
            r.terrainResolution = res;
            r.cellX = cell.x;
            r.cellZ = cell.y;
            r.terrainLow = lo;
            r.terrainHigh = hi;
            // Bullet spaces the samples one unit apart, so x and z are stretched to the cell size.
            // Height stays at 1 because the samples were scaled above.
            hf->setLocalScaling(btVector3(cell.x, 1, cell.y));
            // Builds Bullet's coarse grid of height ranges, with which a ray can skip blocks of
            // ground. It reads the samples and so has to come after they are filled in.
            hf->buildAccelerator();
            r.btShape = std::move(hf);
            break;
        }
    }
    return true;
}

btTransform Simulation::ColliderPose(const ColliderRecord& r) const {
    const Transform& t = *r.collider->transform();
    if (r.shape.kind == ColliderShape::Kind::Terrain) {
        // Bullet centres a height field on its bounding box; terrains start at their corner.
        const TerrainData* data = r.shape.terrain ? r.shape.terrain->terrainData.get() : nullptr;
        // The object's rotation is left out. With its corner at the origin, a size of 100 by 100
        // and heights from 10 to 50, the terrain's pose is at (50, 30, 50).
        Vector3 origin = t.position();
        if (data)
            origin += Vector3(data->size().x * 0.5f, (data->minHeight() + data->maxHeight()) * 0.5f,
                              data->size().z * 0.5f);
        return btTransform(btQuaternion::getIdentity(), ToBt(origin));
    }
    // The scale moves the collider's centre through TransformPoint but is not part of the pose;
    // the size itself was already scaled in BuildShape.
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(r.shape.center)));
}

// The pose is that of the object's transform. Bullet takes a body's origin as its centre of mass,
// so the mass sits at the object's origin wherever its colliders are.
btTransform Simulation::BodyPose(const BodyRecord& b) const {
    const Transform& t = *b.rigidbody->transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

void Simulation::BuildStatic(ColliderRecord& r) {
    RemoveObject(r);
    r.dirty = false;
    Collider& c = *r.collider;
    // From here to the parent, the record takes a snapshot of the scene. CheckFields compares the
    // fields with it and SyncPoses the scale, pose version and parent, so a value not copied here
    // would look changed again and again.
    r.shape = c.Shape();
    r.trigger = c.isTrigger;
    r.material = c.material.get();
    r.scale = AbsScale(*c.transform());
    r.seenVersion = c.transform()->poseVersion();
    r.parent = c.transform()->parent();
    // The record is no longer dirty at this point, so a collider that cannot be built is not tried
    // again in each Flush.
    if (!BuildShape(r, r.scale)) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(r.btShape.get());
    obj->setWorldTransform(ColliderPose(r));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    float friction = r.material ? r.material->dynamicFriction : kDefaultFriction;
    float bounce = r.material ? r.material->bounciness : 0.0f;
    // Bullet multiplies the two sides' values; roots make that the geometric mean.
    obj->setFriction(std::sqrt(std::max(friction, 0.0f)));
    obj->setRestitution(std::sqrt(std::clamp(bounce, 0.0f, 1.0f)));
    // The address stays good because the record is held by a unique_ptr, whatever happens to the
    // vector around it. User index 2 tells readers which record type to cast to.
    obj->setUserPointer(&r);
    obj->setUserIndex(kStatic | (r.trigger ? kTrigger : 0));
    obj->setUserIndex2(kColliderObject);
    // A static solid never wakes by itself: bodies asleep on it then cost nothing.
    if (!r.trigger) obj->setActivationState(ISLAND_SLEEPING);
    // Adding can already pair the object with its neighbours, and PairFilter then reads the user
    // data, so pose, flags and user data have to be set before this.
    world_->addCollisionObject(obj.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    r.object = std::move(obj);
}

void Simulation::BuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    // The component's values start a body that is new to the simulation: 180 degrees per second
    // becomes 3.14 radians.
    btVector3 lin = ToBt(rb.velocity_), ang = ToBt(rb.angularVelocity_) / kRadToDeg;
    // When the body exists already its live velocities win, so a rebuild after a changed collider
    // or mass does not stop it.
    if (b.body) {
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
    }
    RemoveBody(b);
    b.dirty = false;
    b.kinematic = rb.isKinematic;
    b.keepOnGround = rb.keepOnGround;
    b.codeMoved = true;
    // Bullet treats a mass of zero as static, so a dynamic body needs at least a tiny one.
    b.mass = std::max(rb.mass, 1e-6f);
    btTransform pose = BodyPose(b);
    btTransform toBody = pose.inverse();

    std::vector<ColliderRecord*> solids;
    // Shapes are built for solids and triggers alike, but only solids go into the body's own
    // shape. Triggers become separate objects once the body exists.
    for (ColliderRecord* m : b.members) {
        RemoveObject(*m);
        Collider& c = *m->collider;
        m->dirty = false;
        m->shape = c.Shape();
        m->trigger = c.isTrigger;
        m->material = c.material.get();
        m->scale = AbsScale(*c.transform());
        m->seenVersion = c.transform()->poseVersion();
        m->parent = c.transform()->parent();
        if (!BuildShape(*m, m->scale)) continue;
        // The pose relative to the body. Multiplying the body's pose by it gives the collider's
        // world pose back, which is how triggers are placed later.
        m->local = toBody * ColliderPose(*m);
        if (!m->trigger) solids.push_back(m);
    }
    // The order is that of the compound's children, so a child index from a contact point leads
    // straight to the collider in ColliderFor.
    b.shapeMembers = solids;
    // True when a collider sits on another object than the body. SyncPoses skips its search for
    // moved parts when this is false.
    b.childMembers = std::any_of(b.members.begin(), b.members.end(),
                                 [&](const ColliderRecord* m) { return m->xf != b.xf; });

    btCollisionShape* shape = nullptr;
    // A lone solid at the body's own pose is used as it is. A box whose centre is offset by (0, 1,
    // 0) fails the test and gets a compound with one child, as a body's shape has no offset of its
    // own.
    if (solids.size() == 1 && NearPose(solids[0]->local, btTransform::getIdentity())) {
        shape = solids[0]->btShape.get();
    } else if (!solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (ColliderRecord* m : solids) b.compound->addChildShape(m->local, m->btShape.get());
        shape = b.compound.get();
    } else {
        // A body with triggers only, or with no collider, still needs some shape to exist in
        // Bullet and move by its velocity.
        b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    }

    btScalar mass = b.kinematic ? 0 : b.mass;
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // Bullet's empty shape cannot compute an inertia, so one is made from the mass: 10 gives 1
        // about each axis. Zero would leave the body unable to answer to torque.
        if (b.empty)
            inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    // There is no motion state; SyncPoses and WriteBack carry the poses between the scene and
    // Bullet.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    // Keeps the world from giving the body its own zero gravity. Step sets the global gravity or
    // none, depending on useGravity.
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic) {
        // It sleeps when it has not moved for a while; a move by code wakes it.
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body.setSleepingThresholds(0.1f, 0.1f);
    if (!b.kinematic && !b.empty) {
        // Sweep a fast body's motion so a small one cannot pass through the ground in a step.
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 extent = hi - lo - btVector3(0.04f, 0.04f, 0.04f);  // less the padding
        // If the smallest side is 1, the sweep starts once a step moves the body more than 0.5,
        // using a sphere of radius 0.4. The lower limit keeps the threshold above zero, since zero
        // turns the sweep off in Bullet.
        btScalar smallest = std::max(btScalar(0.01), extent[extent.minAxis()]);
        body.setCcdMotionThreshold(smallest * btScalar(0.5));
        body.setCcdSweptSphereRadius(smallest * btScalar(0.4));
    }
    // A Bullet body has one friction and one bounce, so the first solid's material speaks for the
    // whole body.
    const PhysicsMaterial* mat = solids.empty() ? nullptr : solids[0]->material;
    body.setFriction(std::sqrt(std::max(mat ? mat->dynamicFriction : kDefaultFriction, 0.0f)));
    body.setRestitution(std::sqrt(std::clamp(mat ? mat->bounciness : 0.0f, 0.0f, 1.0f)));
    body.setUserPointer(&b);
    // An empty body is inert even when it is kinematic, so the empty test comes first.
    body.setUserIndex(b.empty ? kInert : (b.kinematic ? kKinematic : kDynamic));
    body.setUserIndex2(kBodyObject);
    b.drag = b.angularDrag = -1;  // force the settings below
    ApplyBodySettings(b);
    world_->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    if (!b.kinematic) {
        // The factors are 0 on frozen axes, so carried-over motion along them is dropped. A
        // kinematic body gets no velocity here, as Bullet derives it from the change of pose.
        body.setLinearVelocity(lin * body.getLinearFactor());
        body.setAngularVelocity(ang * body.getAngularFactor());
    }
    // Marks the pose as known, so SyncPoses does not take it for a move by code.
    b.seenVersion = rb.transform()->poseVersion();

    for (ColliderRecord* m : b.members) {
        // A trigger whose shape could not be built has a null btShape and gets no object.
        if (!m->trigger || !m->btShape) continue;
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(m->btShape.get());
        obj->setWorldTransform(pose * m->local);
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj->setUserPointer(m);
        // The trigger carries its body's kind, which is how PairFilter knows that a body is
        // involved.
        obj->setUserIndex((b.kinematic ? kKinematic : kDynamic) | kTrigger);
        obj->setUserIndex2(kColliderObject);
        world_->addCollisionObject(obj.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        m->object = std::move(obj);
    }
}

void Simulation::ApplyBodySettings(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    // A negative drag in the record marks a body just built, whose factors must be set even if the
    // constraints did not change.
    if (rb.constraints != b.constraints || b.drag < 0) {
        b.constraints = rb.constraints;
        using C = RigidbodyConstraints;
        btVector3 lf =
            FreezeFactor(rb.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
        btVector3 af =
            FreezeFactor(rb.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
        body.setLinearFactor(lf);
        body.setAngularFactor(af);
        // The factors hold back later motion only, so what the body already has along a newly
        // frozen axis is removed here.
        body.setLinearVelocity(body.getLinearVelocity() * lf);
        body.setAngularVelocity(body.getAngularVelocity() * af);
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        // The damping is worked out for one length of step. If the fixed step is not positive,
        // 0.02 is used so that drag still acts.
        float dt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
        body.setDamping(BulletDamping(rb.drag, dt), BulletDamping(rb.angularDrag, dt));
    }
}

// --- sync with the scene -------------------------------------------------------------------

void Simulation::CheckFields() {
    for (auto& rp : colliders_) {
        ColliderRecord& r = *rp;
        if (r.dirty) continue;
        const Collider& c = *r.collider;
        // Compares with the snapshot from the last build. A change marks the owning body as well,
        // because a solid is part of the body's shape and a trigger is rebuilt with the body.
        bool changed = c.isTrigger != r.trigger || c.material.get() != r.material || !(c.Shape() == r.shape);
        if (!changed) continue;
        r.dirty = true;
        if (r.body) r.body->dirty = true;
        anyDirty_ = true;
    }
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (b.dirty || !b.body) continue;
        const Rigidbody& rb = *b.rigidbody;
        // The mass gets the same lower limit as in BuildBody. Without it a mass of 0 would differ
        // from the stored 0.000001 at each check and rebuild the body each step.
        if (rb.isKinematic != b.kinematic || std::max(rb.mass, 1e-6f) != b.mass) {
            b.dirty = true;
            anyDirty_ = true;
            continue;
        }
        if (rb.keepOnGround != b.keepOnGround) {
            b.keepOnGround = rb.keepOnGround;
            b.codeMoved = true;
            b.walkPlaced = false;
        }
        ApplyBodySettings(b);
    }
}

void Simulation::SyncFromScene(bool stepping) {
    // Comparing the fields of all colliders and bodies is left to the step. Other callers still
    // get what is already marked dirty built, and the poses brought up to date.
    if (stepping) CheckFields();
    Flush();
    SyncPoses();
    // Building or moving may have found more to rebuild (a scale change, a re-parenting).
    if (topologyDirty_ || anyDirty_) Flush();
}

void Simulation::Teleport(BodyRecord& b) {
    if (!b.body) return;
    btTransform pose = BodyPose(b);
    b.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the current
    // one. Setting both makes the jump count as no motion, unlike the moves in SyncPoses.
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    world_->updateSingleAabb(b.body.get());
    b.seenVersion = b.rigidbody->transform()->poseVersion();
    b.walkPlaced = false;  // placed, not walked there
    b.codeMoved = true;
    PlaceFollowers(b);
}

void Simulation::SyncPoses() {
    // When no transform has changed since the last sync and no move is waiting, the loops over
    // colliders and bodies are skipped.
    if (Transform::LatestPoseVersion() == syncedVersion_ && !movesPending_) return;
    movesPending_ = false;

    for (ColliderRecord* rp : statics_) {
        ColliderRecord& r = *rp;
        if (r.body) continue;
        Transform& t = *r.xf;
        uint64_t v = t.poseVersion();
        if (v == r.seenVersion) continue;
        r.seenVersion = v;
        if (t.parent() != r.parent) {
            topologyDirty_ = true;  // it may belong to a body now
            continue;
        }
        // A collider without an object, such as a terrain without data, has nothing to move.
        if (!r.object) continue;
        // The scale is built into the shape, so a new one needs a rebuild. A terrain takes its
        // size from its data and is only moved.
        if (r.shape.kind != ColliderShape::Kind::Terrain && !Near(AbsScale(t), r.scale)) {
            r.dirty = true;
            anyDirty_ = true;
            continue;
        }
        r.object->setWorldTransform(ColliderPose(r));
        // The constructor turned off Bullet's refresh of all bounding boxes, so an object moved
        // here must have its own updated or it would be paired at its old place.
        world_->updateSingleAabb(r.object.get());
        // A sleeping body that lay on this collider would otherwise hang in the air after the
        // collider has gone.
        WakeTouching(r.object.get());
    }

    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        if (!b.body || b.dirty) continue;
        Transform& t = *b.xf;
        bool placed = false;
        if (t.poseVersion() != b.seenVersion) {
            bool rescaled = false;
            // A changed scale on one member is enough: the body is rebuilt from the current
            // transforms, which takes in the move as well, so the rest is skipped.
            for (ColliderRecord* m : b.members)
                if (m->btShape && !Near(AbsScale(*m->collider->transform()), m->scale)) rescaled = true;
            if (rescaled) {
                b.dirty = true;
                anyDirty_ = true;
                continue;
            }
            btTransform pose = BodyPose(b);
            if (b.kinematic) {
                // Bullet derives the kinematic body's velocity from its last pose, so leave that.
                b.body->setWorldTransform(pose);
                b.body->activate(true);
                world_->updateSingleAabb(b.body.get());
                b.codeMoved = true;
            } else {
                // Only the pose is replaced; the body keeps its velocity through a move by code.
                b.body->setWorldTransform(pose);
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
                world_->updateSingleAabb(b.body.get());
            }
            b.seenVersion = t.poseVersion();
            placed = true;
        }
        if (b.hasMovePosition || b.hasMoveRotation) {
            // A request may cover only one half. With a position alone, the rotation comes from
            // the transform as it stands.
            Vector3 p = b.hasMovePosition ? b.movePosition : t.position();
            Quaternion q = b.hasMoveRotation ? b.moveRotation : t.rotation();
            b.hasMovePosition = b.hasMoveRotation = false;
            // The transform is written first so that BodyPose, the colliders on child objects and
            // the version stored below agree with the target.
            t.SetPositionAndRotation(p, q);
            btTransform pose = BodyPose(b);
            b.body->setWorldTransform(pose);
            // For a kinematic body the older pose is left in place, so Bullet sees the distance
            // moved as velocity and can push what is in the way.
            if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            b.codeMoved = true;
            world_->updateSingleAabb(b.body.get());
            b.seenVersion = t.poseVersion();
            placed = true;
        }
        // Colliders on child objects moved relative to the body (animated bones): a part of
        // a compound or a trigger moves in place; anything else rebuilds the body's shape.
        std::optional<btTransform> toBody;  // made only when a part moved
        for (ColliderRecord* m : b.members) {
            if (!b.childMembers) break;
            Transform& mt = *m->xf;
            if (&mt == &t) continue;
            uint64_t v = mt.poseVersion();
            if (v == m->seenVersion) continue;
            // Made after the body itself was moved above, so the parts are measured against its
            // new pose.
            if (!toBody) toBody = BodyPose(b).inverse();
            m->seenVersion = v;
            if (mt.parent() != m->parent) {
                topologyDirty_ = true;
                continue;
            }
            if (!m->btShape) continue;
            if (!Near(AbsScale(mt), m->scale)) {
                b.dirty = true;
                anyDirty_ = true;
                continue;
            }
            btTransform local = *toBody * ColliderPose(*m);
            // A child that was only carried along by its body has the same local pose as before
            // and needs nothing.
            if (NearPose(local, m->local)) continue;
            auto child = std::find(b.shapeMembers.begin(), b.shapeMembers.end(), m);
            if (m->trigger) {
                m->local = local;
                placed = true;
            } else if (b.compound && child != b.shapeMembers.end()) {
                // The position in shapeMembers is the child's index in the compound. The last
                // argument makes Bullet recompute the compound's bounds, which the box update
                // after it needs.
                m->local = local;
                b.compound->updateChildTransform(static_cast<int>(child - b.shapeMembers.begin()), local,
                                                 true);
                world_->updateSingleAabb(b.body.get());
                b.body->activate(true);
            } else {
                // A shape used directly has no local pose to change, so a rebuild puts it into a
                // compound.
                b.dirty = true;
                anyDirty_ = true;
            }
        }
        if (placed) PlaceFollowers(b);
    }
    // Read again at the end because the requested moves above changed transforms too.
    syncedVersion_ = Transform::LatestPoseVersion();
}

// Of a body's members only triggers have an object; solids move as part of the body's shape. The
// body must exist when this is called.
void Simulation::PlaceFollowers(BodyRecord& b) {
    const btTransform& pose = b.body->getWorldTransform();
    for (ColliderRecord* m : b.members) {
        if (!m->object) continue;
        m->object->setWorldTransform(pose * m->local);
        world_->updateSingleAabb(m->object.get());
    }
}

void Simulation::WakeTouching(const btCollisionObject* obj) {
    // Bullet keeps a manifold for a pair whose bounding boxes overlap, so a body that is merely
    // close may be woken too.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == obj   ? m->getBody1()
                                         : m->getBody1() == obj ? m->getBody0()
                                                                : nullptr;
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void Simulation::WriteBody(BodyRecord& b) {
    Transform& t = *b.rigidbody->transform();
    const btTransform& pose = b.body->getWorldTransform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Records the version made by this very write, so the next SyncPoses does not take it for a
    // move by code.
    b.seenVersion = t.poseVersion();
    PlaceFollowers(b);
}

// Sleeping bodies have not moved, so their transforms are left alone and keep their version.
// Kinematic bodies follow the scene and are not written back.
void Simulation::WriteBack() {
    for (auto& b : bodies_)
        if (b->body && !b->kinematic && b->body->isActive()) WriteBody(*b);
}

btRigidBody* Simulation::BodyOf(const Rigidbody& rb) {
    if (!rb.record_) return nullptr;
    // Builds a body that was added but not yet flushed. A later rebuild replaces the Bullet body,
    // so the pointer must not be kept.
    Flush();
    return rb.record_ ? rb.record_->body.get() : nullptr;
}

// --- the step and its events ---------------------------------------------------------------

void Simulation::Step(float dt) {
    SyncFromScene(true);
    WalkBodies(dt);
    btVector3 g = ToBt(Physics::gravity());
    for (auto& b : bodies_) {
        if (!b->body) continue;
        // Describe gives this velocity for pairs that begin, because after the step the collision
        // has already changed it.
        b->preStepVelocity = b->body->getLinearVelocity();
        // An asleep body is where it was when it last moved.
        b->activeBeforeStep = b->body->isActive();
        if (b->activeBeforeStep) b->preStepCentre = ShapeCentre(*b->body);
        if (!b->kinematic) b->body->setGravity(b->rigidbody->useGravity ? g : btVector3(0, 0, 0));
    }
    MatchFollowers();
    // The list must hold only touches noted during the coming step, since CollectEvents treats its
    // entries as touching now.
    triggersOnTerrain_.clear();
    // With zero substeps Bullet advances once by exactly dt instead of dividing the time into
    // steps of its own.
    world_->stepSimulation(dt, 0, dt);
    RestKinematic(dt);
    ++steps_;
    // Runs before WriteBack so that the scene receives the corrected pose, not the one below the
    // ground.
    KeepAboveTerrains();
    WriteBack();
    // Our own writes are not moves by code.
    syncedVersion_ = Transform::LatestPoseVersion();
    // Comes last: it stamps pairs with the new value of steps_ and reads the velocities after the
    // step for pairs that ended.
    CollectEvents();
}

// --- keeping bodies on the terrain ----------------------------------------------------------
//
// A height field is a sheet with nothing under it: a small or fast body whose centre gets
// past the sheet in one step is pushed on downwards by the contact instead of back up, and
// then falls for ever. So after each step a dynamic body whose centre is below a terrain it
// is over goes back on top, its motion into the ground taken away. One that crossed the
// surface during this step is simply held (the contact failed); one that was under the
// ground already (moved there by code, or fallen before the terrain was there) is put back
// with a line in the log.

bool SurfaceUnder(const Terrain& terrain, const btVector3& p, float& height) {
    const TerrainData* data = terrain.terrainData.get();
    if (!data) return false;
    const Vector3 corner = terrain.GetPosition();
    const Vector3 size = data->size();
    // Only x and z are tested, and a point exactly on the edge counts as over the terrain. On
    // false, height is left as it was.
    if (p.x() < corner.x || p.z() < corner.z || p.x() > corner.x + size.x || p.z() > corner.z + size.z)
        return false;
    height = corner.y + terrain.SampleHeight(FromBt(p));
    return true;
}

namespace {

btVector3 NormalAt(const Terrain& terrain, const btVector3& p) {
    const Vector2 cell = terrain.terrainData->cellSize();
    const float dx = cell.x * 0.5f, dz = cell.y * 0.5f;
    auto h = [&](float x, float z) { return terrain.SampleHeight(Vector3(x, 0, z)); };
    const float x = p.x(), z = p.z();
    // Slopes are measured over one cell, half to each side. Ground rising by 1 per unit of x gives
    // (-1, 1, 0), which normalises to about (-0.71, 0.71, 0).
    btVector3 n((h(x - dx, z) - h(x + dx, z)) / (2 * dx), 1, (h(x, z - dz) - h(x, z + dz)) / (2 * dz));
    return n.normalized();
}

}  // namespace

void Simulation::KeepAboveTerrains() {
    if (terrains_.empty()) return;
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        // Kinematic bodies go where code puts them, empty ones have no shape to rest on the
        // ground, and sleeping ones have not moved.
        if (!b.body || b.kinematic || b.empty || !b.body->isActive()) continue;
        for (const ColliderRecord* t : terrains_)
            if (PutOnTop(b, *t)) break;
    }
}

bool Simulation::PutOnTop(BodyRecord& b, const ColliderRecord& t) {
    const Terrain* terrain = t.shape.terrain;
    btTransform pose = b.body->getWorldTransform();
    btVector3 lo, hi;
    b.body->getCollisionShape()->getAabb(pose, lo, hi);
    const btVector3 centre = (lo + hi) * btScalar(0.5);
    float ground = 0;
    // The centre decides, not the lowest point, so a body sunk less than half way is left to
    // Bullet's contacts.
    if (!terrain || !SurfaceUnder(*terrain, centre, ground) || centre.y() >= ground) return false;
    float before = 0;
    // A start exactly on the surface counts as above it, so that case is a crossing and is not
    // logged.
    const bool crossedNow = SurfaceUnder(*terrain, b.preStepCentre, before) && b.preStepCentre.y() >= before;

    // Lowest point on the surface (the box reaches a hair beyond the shape).
    btVector3 origin = pose.getOrigin();
    // With the ground at 10 and the bottom of the box at 8.5, the body rises by 1.5. The height is
    // the one below the centre, also on a slope.
    origin.setY(origin.y() + (ground - lo.y()));
    pose.setOrigin(origin);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(b.body.get());

    const btVector3 n = NormalAt(*terrain, centre);
    btVector3 v = b.body->getLinearVelocity();
    const btScalar into = v.dot(n);
    // Only the part going into the ground is removed, so sliding goes on: (3, -4, 0) on level
    // ground becomes (3, 0, 0). Motion away from the ground is untouched.
    if (into < 0) b.body->setLinearVelocity(v - n * into);
    b.body->setInterpolationLinearVelocity(b.body->getLinearVelocity());

    if (!crossedNow)
        Log(b.rigidbody->gameObject()->Path() + " was below the terrain " + t.collider->gameObject()->Path() +
            "; put it back on top");
    return true;
}

// Bullet never puts a kinematic body to sleep (with no mass it counts as static there), so
// it is done here, as Bullet does it for dynamic ones: still for two seconds, it sleeps; a
// move by code wakes it (activate resets the time).
void Simulation::RestKinematic(float dt) {
    constexpr btScalar kSleepAfter = 2;
    for (auto& b : bodies_) {
        // Only a body in the plain active state is timed; one already asleep is skipped.
        if (!b->body || !b->kinematic || b->body->getActivationState() != ACTIVE_TAG) continue;
        const btScalar still = b->body->getDeactivationTime() + dt;
        // With a dt of 0.02 a body left alone falls asleep after about a hundred steps.
        b->body->setDeactivationTime(still);
        if (still > kSleepAfter) b->body->setActivationState(ISLAND_SLEEPING);
    }
}

bool Simulation::Rested(const btCollisionObject* o) const {
    if (o->isActive()) return false;
    // A body that fell asleep during this step was still tested in it, so its contacts are judged
    // by the manifolds. It counts as rested only if it was asleep before the step too.
    if (o->getUserIndex2() == kBodyObject)
        return !static_cast<const BodyRecord*>(o->getUserPointer())->activeBeforeStep;
    return true;
}

// Answers from the pairs of the last step. A pair whose other side no longer exists gives null for
// it and is left out.
std::vector<Collider*> Simulation::TouchingOf(const Collider& c) const {
    std::vector<Collider*> out;
    for (const Pair& p : touching_) {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (a == &c && b) out.push_back(b);
        if (b == &c && a) out.push_back(a);
    }
    return out;
}

ColliderRecord* Simulation::ColliderFor(const btCollisionObject* obj, int childIndex) const {
    if (!obj || !obj->getUserPointer()) return nullptr;
    if (obj->getUserIndex2() == kColliderObject) return static_cast<ColliderRecord*>(obj->getUserPointer());
    auto* b = static_cast<BodyRecord*>(obj->getUserPointer());
    // A body with an empty shape has no collider to name.
    if (b->shapeMembers.empty()) return nullptr;
    // With a single shape the index says nothing about the collider, so it is ignored.
    if (!b->compound) return b->shapeMembers[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(b->shapeMembers.size())) return nullptr;
    // May be null for a collider detached since the body was built, so callers must check.
    return b->shapeMembers[static_cast<size_t>(childIndex)];
}

ContactPair Simulation::Describe(Collider* a, Collider* b, bool trigger, bool afterStep) const {
    // A side out of the simulation (disabled since) moves with nothing.
    auto body = [](const Collider* c) -> BodyRecord* { return c && c->record_ ? c->record_->body : nullptr; };
    auto velocity = [&](const BodyRecord* r) {
        // A side without a body, such as a static collider, counts as standing still.
        if (!r || !r->body) return Vector3(0);
        return FromBt(afterStep ? r->body->getLinearVelocity() : r->preStepVelocity);
    };
    ContactPair p;
    p.a = a;
    p.b = b;
    p.trigger = trigger;
    BodyRecord* ba = body(a);
    BodyRecord* bb = body(b);
    p.bodyA = ba ? ba->rigidbody : nullptr;
    p.bodyB = bb ? bb->rigidbody : nullptr;
    p.velocityA = velocity(ba);
    p.velocityB = velocity(bb);
    return p;
}

void Simulation::CollectEvents() {
    events_.clear();
    // Mark the pairs that still touch; gather the new ones with their contact points.
    std::vector<std::pair<PairKey, ContactPair>> began;
    // The pair of two colliders: none when it touched already, else the new pair's record.
    auto touch = [&](ColliderRecord* ra, ColliderRecord* rb) -> ContactPair* {
        // Callers pass the collider with the lower instance id first, so a pair has one key
        // whichever way round Bullet reports it.
        PairKey key{ra->collider->GetInstanceID(), rb->collider->GetInstanceID()};
        if (auto it = touchingIndex_.find(key); it != touchingIndex_.end()) {
            touching_[it->second].seenStep = steps_;
            return nullptr;
        }
        auto fresh =
            std::find_if(began.rbegin(), began.rend(), [&](const auto& p) { return p.first == key; });
        if (fresh != began.rend()) return &fresh->second;
        // The pointer leads into the vector and holds only until the next pair is added, so the
        // caller uses it at once.
        return &began
                    .emplace_back(key,
                                  Describe(ra->collider, rb->collider, ra->trigger || rb->trigger, false))
                    .second;
    };
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // Between two sides at rest nothing was tested this step: such pairs stand (below).
        if (Rested(m->getBody0()) && Rested(m->getBody1())) continue;
        // A manifold without points means that only the bounding boxes overlap, so it adds
        // nothing.
        int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRecord* r0 = ColliderFor(m->getBody0(), pt.m_index0);
            ColliderRecord* r1 = ColliderFor(m->getBody1(), pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            // The lower instance id goes first. The normal below is turned along with the swap, so
            // it points towards ra in both cases.
            bool swap = r1->collider->GetInstanceID() < r0->collider->GetInstanceID();
            ColliderRecord* ra = swap ? r1 : r0;
            ColliderRecord* rb = swap ? r0 : r1;
            ContactPair* p = touch(ra, rb);
            // Points are gathered only for solid pairs that begin this step. A pair that touched
            // before gives null, and a trigger needs only the fact of the touch.
            if (!p || p->trigger) continue;
            ContactPoint cp;
            // The two surfaces rarely meet exactly, so the middle is taken: heights of 0.02 and 0
            // give 0.01.
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 to body 0.
            cp.normal = FromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            cp.thisCollider = ra->collider;
            cp.otherCollider = rb->collider;
            p->pointsOnA.push_back(cp);
        }
    }
    // These touches have no contact points, so they enter through the same function, sorted by id
    // in the same way.
    for (auto [r0, r1] : triggersOnTerrain_) {
        if (!r0->collider || !r1->collider) continue;
        const bool swap = r1->collider->GetInstanceID() < r0->collider->GetInstanceID();
        touch(swap ? r1 : r0, swap ? r0 : r1);
    }

    // A pair whose two sides were both at rest through the step (asleep, or static) still touches.
    auto resting = [&](const Collider* c) {
        const ColliderRecord* r = c ? c->record_ : nullptr;
        if (!r) return false;
        // A trigger has its own object; a solid of a body has none and is judged by the body. A
        // disabled or destroyed collider has no record and is not at rest, so its pair ends.
        const btCollisionObject* o = r->object ? r->object.get() : r->body ? r->body->body.get() : nullptr;
        return o && Rested(o);
    };
    for (Pair& p : touching_)
        if (p.seenStep != steps_ && resting(p.a.Get()) && resting(p.b.Get())) p.seenStep = steps_;

    // Pairs not seen this step have ended; the new ones join the list.
    std::vector<Pair> ended;
    // The lists are rebuilt only when a pair began or ended; otherwise the stamps set above are
    // enough.
    if (!began.empty() || std::any_of(touching_.begin(), touching_.end(),
                                      [&](const Pair& p) { return p.seenStep != steps_; })) {
        std::vector<Pair> kept;
        kept.reserve(touching_.size() + began.size());
        for (Pair& p : touching_) (p.seenStep == steps_ ? kept : ended).push_back(std::move(p));
        for (const auto& [key, np] : began) kept.push_back(Pair{key, np.a, np.b, np.trigger, steps_});
        touching_ = std::move(kept);
        // Dropping ended pairs shifts the positions of those after them, so the index from key to
        // position is made anew.
        touchingIndex_.clear();
        for (size_t i = 0; i < touching_.size(); ++i) touchingIndex_.emplace(touching_[i].key, i);
    }
    contactPairs_ = triggerPairs_ = 0;
    for (const Pair& p : touching_) (p.trigger ? triggerPairs_ : contactPairs_)++;

    // A side that no longer exists is passed as null, which Describe accepts. Velocities are those
    // after the step, as the pair has already parted.
    for (const Pair& p : ended) events_.ended.push_back(Describe(p.a.Get(), p.b.Get(), p.trigger, true));
    for (auto& [key, np] : began) events_.began.push_back(std::move(np));
}

}  // namespace engine::physics_detail
