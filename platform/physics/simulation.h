// The Bullet side of a world's physics (internal to platform/physics).
//
// Records mirror the scene: one ColliderRecord per live collider, one BodyRecord per live
// rigid body. A body's solid colliders form its Bullet shape (the shape itself when there is
// one collider at the body's origin, else a compound); its trigger colliders and every static
// collider get a collision object of their own, a trigger of a body following the body.
//
// Changes to the set of colliders and bodies are applied lazily (Flush) before each step,
// query and body access, so a component added in code can be set up before it is built.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/contact_events.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine {
class Terrain;
}

namespace engine::physics_detail {

// Collision object categories (btCollisionObject user index): who needs to meet whom.
enum Category : int {
    kDynamic = 1,    // part of a dynamic body
    kKinematic = 2,  // part of a kinematic body
    kStatic = 4,     // a static collider
    kTrigger = 8,    // the object is a trigger
    kInert = 16,     // an empty body: meets nothing
};
// Collision object kinds (user index 2): what the user pointer points to.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct BodyRecord;

class Simulation;

struct ColliderRecord {
    Simulation* sim = nullptr;
    Collider* collider = nullptr;
    Transform* xf = nullptr;      // the collider's transform (looked at every step and query)
    Transform* parent = nullptr;  // the collider's parent when its owner was found
    BodyRecord* body = nullptr;   // the body it moves with; none when static
    // As built.
    ColliderShape shape;
    Vector3 scale{1};
    bool trigger = false;
    const PhysicsMaterial* material = nullptr;
    std::unique_ptr<btCollisionShape> btShape;
    std::vector<float> heights;  // a terrain's heights in world units (Bullet reads them in place)
    int terrainResolution = 0;
    btScalar cellX = 1, cellZ = 1;
    btScalar terrainLow = 0, terrainHigh = 0;
    // Static colliders and a body's triggers: their own object.
    std::unique_ptr<btCollisionObject> object;
    // Body members: the pose relative to the body.
    btTransform local = btTransform::getIdentity();
    uint64_t seenVersion = 0;
    bool dirty = true;
    bool warnedNoTerrain = false;
};

struct BodyRecord {
    Simulation* sim = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* xf = nullptr;  // the body's transform
    std::vector<ColliderRecord*> members;
    bool childMembers = false;                  // some member sits on another object than the body's
    std::vector<ColliderRecord*> shapeMembers;  // solid members, in compound child order
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    // As built.
    float mass = 1;
    bool kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float drag = -1, angularDrag = -1;
    uint64_t seenVersion = 0;
    btVector3 preStepVelocity{0, 0, 0};
    btVector3 preStepCentre{0, 0, 0};  // the middle of its shape
    bool activeBeforeStep = true;
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{0};
    Quaternion moveRotation{1, 0, 0, 0};
    // A kinematic body kept on the ground (Rigidbody::keepOnGround): its pose after the last
    // step, whether it stood on the ground then, and its speed of fall.
    bool keepOnGround = false;  // as last seen
    bool codeMoved = true;      // moved by code since it last walked
    bool walkPlaced = false;
    bool grounded = false;
    btScalar fallSpeed = 0;
    btVector3 walkPosition{0, 0, 0};
    btQuaternion walkRotation = btQuaternion::getIdentity();
    bool dirty = true;
};

// Primitive shapes whose bounding boxes reach a little beyond their surfaces (see
// padded_shapes.cpp).
std::unique_ptr<btCollisionShape> MakePaddedBox(const btVector3& halfExtents);
std::unique_ptr<btCollisionShape> MakePaddedSphere(btScalar radius);
std::unique_ptr<btCollisionShape> MakePaddedCapsule(int axis, btScalar radius, btScalar cylinderHeight);

// The terrain's surface height under `p` (world units) and whether `p` is over it at all.
bool SurfaceUnder(const Terrain& terrain, const btVector3& p, float& height);

// Whether a box (half extents, world pose) overlaps a terrain's surface (trigger_overlap.cpp).
bool BoxTouchesTerrain(const ColliderRecord& terrain, const btTransform& terrainPose,
                       const btTransform& boxPose, const btVector3& half);

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// One side of a touching pair as seen after a step.
struct PairKey {
    uint64_t a, b;  // instance ids, a < b
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
    }
};

class Simulation {
public:
    Simulation();
    ~Simulation();

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);

    // Builds what was added or changed in structure.
    void Flush();
    // Flush, then apply transforms moved by code (queries) — and, when stepping, changed
    // component fields too.
    void SyncFromScene(bool stepping);
    // Advances one step; what began and ended in it is then in events().
    void Step(float dt);
    const ContactEvents& events() const { return events_; }

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all);
    std::vector<ColliderBox> CollidersNear(const Bounds& box, int layerMask, bool hitTriggers);

    // The Bullet body of a rigid body, built if it was pending (none when it is not in the
    // simulation).
    btRigidBody* BodyOf(const Rigidbody& rb);
    // Places a body at its transform's pose now (the transform was set by code).
    void Teleport(BodyRecord& b);
    // A MovePosition / MoveRotation is waiting for the next step or query.
    void NoteMove() { movesPending_ = true; }

    // The colliders touching (or, for triggers, overlapping) `c` after the last step.
    std::vector<Collider*> TouchingOf(const Collider& c) const;

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int contactPairCount() const { return contactPairs_; }
    int triggerPairCount() const { return triggerPairs_; }
    int64_t stepCount() const { return steps_; }

    // A trigger found overlapping a terrain in this step's narrow phase (tested by us, not
    // by a Bullet contact algorithm; see TriggerNearCallback).
    void NoteTriggerOnTerrain(ColliderRecord& trigger, ColliderRecord& terrain) {
        triggersOnTerrain_.emplace_back(&trigger, &terrain);
    }

private:
    // A pair touching after the last step.
    struct Pair {
        PairKey key;
        Handle<Collider> a, b;
        bool trigger = false;
        int64_t seenStep = 0;
    };

    ColliderRecord* ColliderFor(const btCollisionObject* obj, int childIndex) const;
    friend struct RayVisitor;
    friend struct BoxVisitor;
    BodyRecord* FindOwner(const Collider& c) const;
    void ReassignOwners();
    void Detach(ColliderRecord& r);
    void RemoveObject(ColliderRecord& r);
    void RemoveBody(BodyRecord& b);
    void BuildCollider(ColliderRecord& r);
    void BuildStatic(ColliderRecord& r);
    void BuildBody(BodyRecord& b);
    bool BuildShape(ColliderRecord& r, const Vector3& scale);
    void PlaceFollowers(BodyRecord& b);
    void WriteBody(BodyRecord& b);
    void WakeTouching(const btCollisionObject* obj);
    btTransform ColliderPose(const ColliderRecord& r) const;
    btTransform BodyPose(const BodyRecord& b) const;
    void ApplyBodySettings(BodyRecord& b);
    void CheckFields();
    void SyncPoses();
    void WriteBack();
    void CollectEvents();
    // Asleep or static, and so untested, through the last step.
    bool Rested(const btCollisionObject* o) const;
    void KeepAboveTerrains();
    // Kinematic bodies kept on the ground (walk.cpp).
    void WalkBodies(float dt);
    btVector3 Walk(BodyRecord& b, const btVector3& to, const btQuaternion& rot, float dt);
    bool Sweep(const BodyRecord& b, const btQuaternion& rot, const btVector3& from, const btVector3& to,
               bool walkersBlock, btScalar& fraction, btVector3& normal, bool* byWalker) const;
    bool StandHeight(const BodyRecord& b, const btQuaternion& rot, const btVector3& at, btScalar reachDown,
                     btScalar& height) const;
    void RestKinematic(float dt);
    // Triggers that follow a body sleep and wake with it.
    void MatchFollowers();
    bool PutOnTop(BodyRecord& b, const ColliderRecord& terrain);
    ContactPair Describe(Collider* a, Collider* b, bool trigger, bool afterStep) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    // The static terrain colliders, as built (bodies are kept above them).
    std::vector<ColliderRecord*> terrains_;
    // The colliders with no body, as built (their moves are looked for apart from the bodies').
    std::vector<ColliderRecord*> statics_;
    // Shapes that a body's compound may still point to until the body is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retired_;
    bool topologyDirty_ = false;
    bool anyDirty_ = false;
    bool movesPending_ = false;
    uint64_t syncedVersion_ = ~0ull;

    // Pairs touching after the last step, in the order they began.
    std::vector<Pair> touching_;
    std::unordered_map<PairKey, size_t, PairKeyHash> touchingIndex_;
    std::vector<std::pair<ColliderRecord*, ColliderRecord*>> triggersOnTerrain_;
    ContactEvents events_;
    int contactPairs_ = 0;
    int triggerPairs_ = 0;
    int64_t steps_ = 0;
};

}  // namespace engine::physics_detail
