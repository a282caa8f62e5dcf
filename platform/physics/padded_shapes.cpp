// Primitive shapes with padded bounding boxes.
//
// A compound body drops a child's contact as soon as the child's box stops overlapping the
// other shape's, which happens to a child resting a hair above the ground: the contact would
// end and begin again while nothing moves. Padding the boxes by Bullet's contact margin keeps
// such contacts alive, as the broad phase's own margin does for single shapes.
// Bullet's inline box code trips this warning once its virtual functions are emitted here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "platform/physics/simulation.h"

namespace engine::physics_detail {
namespace {
constexpr btScalar kAabbPad = btScalar(0.02);

template <class Base>
struct Padded : Base {
    using Base::Base;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        Base::getAabb(t, aabbMin, aabbMax);
        aabbMin -= btVector3(kAabbPad, kAabbPad, kAabbPad);
        aabbMax += btVector3(kAabbPad, kAabbPad, kAabbPad);
    }
};
}  // namespace

std::unique_ptr<btCollisionShape> MakePaddedBox(const btVector3& halfExtents) {
    return std::make_unique<Padded<btBoxShape>>(halfExtents);
}

std::unique_ptr<btCollisionShape> MakePaddedSphere(btScalar radius) {
    return std::make_unique<Padded<btSphereShape>>(radius);
}

std::unique_ptr<btCollisionShape> MakePaddedCapsule(int axis, btScalar radius, btScalar cylinderHeight) {
    if (axis == 0) return std::make_unique<Padded<btCapsuleShapeX>>(radius, cylinderHeight);
    if (axis == 2) return std::make_unique<Padded<btCapsuleShapeZ>>(radius, cylinderHeight);
    return std::make_unique<Padded<btCapsuleShape>>(radius, cylinderHeight);
}

}  // namespace engine::physics_detail
