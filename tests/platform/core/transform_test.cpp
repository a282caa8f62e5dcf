// The world's conventions: Euler order and range, Rotate and Translate in own space, LookAt,
// parenting with and without keeping the world pose, sibling order.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/world.h"

using namespace engine;

namespace {

// Checks the geometry of transforms against values worked out by hand, within a small tolerance
// because the results come from rotations in floating point. The first tests use the Math
// functions alone; the later ones need a World, in which they create objects and work through
// their transforms. The last test derives poses a second way, from local values only, and compares
// them with what the transform reports after each change.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct DirectionCase {
    Vector3 euler;
    Vector3 expectedForward;
};

class EulerDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(EulerDirectionTest, ForwardFollowsTheConventions) {
    // Forward is +z, so turning that unit vector shows where a rotation faces.
    ExpectNear(Math::Euler(GetParam().euler) * Vector3(0, 0, 1), GetParam().expectedForward);
}

// The last case combines two angles: a pitch of 45 takes +z to (0, -0.7071, 0.7071), and the yaw
// of 90 then turns the z part into x.
INSTANTIATE_TEST_SUITE_P(Conventions, EulerDirectionTest,
                         ::testing::Values(DirectionCase{{0, 90, 0}, {1, 0, 0}},    // yaw right
                                           DirectionCase{{0, -90, 0}, {-1, 0, 0}},  // yaw left
                                           DirectionCase{{90, 0, 0}, {0, -1, 0}},   // pitch down
                                           DirectionCase{{-90, 0, 0}, {0, 1, 0}},   // pitch up
                                           DirectionCase{{0, 0, 90}, {0, 0, 1}},    // roll keeps forward
                                           DirectionCase{{45, 90, 0}, {0.7071f, -0.7071f, 0}}));

TEST(EulerTest, ReadBackInZeroTo360AndRoundTrips) {
    // Includes negative angles and 720, two full turns, so that reading back has to bring values
    // into the range.
    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {350, 720, -1}, {80, 200, 10}, {0, 0, 0}};
    for (const Vector3& e : cases) {
        Vector3 back = Math::EulerAngles(Math::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares rotations and not the three numbers, because different angles can describe the
        // same rotation.
        EXPECT_LT(Math::Angle(Math::Euler(back), Math::Euler(e)), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
    // Each negative angle comes back with 360 added, so -10 reads as 350.
    ExpectNear(Math::EulerAngles(Math::Euler(-10, -20, -30)), {350, 340, 330});
}

TEST(EulerTest, ZIsAppliedFirstThenXThenY) {
    Quaternion q = Math::Euler(30, 40, 50);
    // In a quaternion product the right-hand factor acts first, so the z turn of 50 stands last.
    Quaternion manual =
        Math::AngleAxis(40, {0, 1, 0}) * Math::AngleAxis(30, {1, 0, 0}) * Math::AngleAxis(50, {0, 0, 1});
    EXPECT_LT(Math::Angle(q, manual), 1e-3f);
}

struct TransformTest : ::testing::Test {
    World world;
};

TEST_F(TransformTest, RotateAndTranslateActInOwnSpaceUnlessTold) {
    Transform* t = GameObject::Create("T")->transform();
    t->Rotate(0, 90, 0);
    t->Translate(0, 0, 2);  // forward is now +x
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate(0, 0, 2, Space::World);
    ExpectNear(t->position(), {2, 0, 2});
    // After the yaw its own x axis points along world -z. Turning about that takes the nose from
    // +x to straight down.
    t->Rotate(90, 0, 0);  // own x: pitches the nose down
    ExpectNear(t->forward(), {0, -1, 0});
    t->SetRotation(Math::Identity());
    t->Rotate(0, 90, 0, Space::World);
    ExpectNear(t->eulerAngles(), {0, 90, 0});
}

TEST_F(TransformTest, LookAtFacesTheTargetWithTheWorldUp) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetPosition({1, 0, 1});
    t->LookAt(Vector3(1, 0, 5));
    ExpectNear(t->eulerAngles(), {0, 0, 0});
    // The target lies 4 units along -x from (1, 0, 1). That is a yaw of -90, which reads back as
    // 270.
    t->LookAt(Vector3(-3, 0, 1));
    ExpectNear(t->eulerAngles(), {0, 270, 0});
    ExpectNear(t->up(), {0, 1, 0});
    ExpectNear(t->TransformDirection({0, 0, 1}), {-1, 0, 0});
}

TEST_F(TransformTest, ParentingKeepsOrResetsTheWorldPose) {
    Transform* parent = GameObject::Create("P")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* a = GameObject::Create("A")->transform();
    a->SetPosition({0, 0, 5});
    // With true the world pose stays, so the local values must make up for the parent's offset,
    // turn and scale; a world scale of 1 under a parent scaled by 2 means a local scale of 0.5.
    a->SetParent(parent, true);
    ExpectNear(a->position(), {0, 0, 5});
    ExpectNear(a->lossyScale(), {1, 1, 1});
    Transform* b = GameObject::Create("B")->transform();
    b->SetLocalPosition({0, 0, 1});
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {0, 0, 1});
    ExpectNear(b->position(), {12, 0, 0});  // parent forward is +x, scaled by 2
    // Undoes the parent step by step: 12 - 10 leaves 2 along x, the turn back makes that z, and
    // dividing by the scale of 2 gives 1.
    ExpectNear(parent->InverseTransformPoint(b->position()), {0, 0, 1});
}

TEST_F(TransformTest, ChildByNameOrPathAndSiblingOrder) {
    Transform* root = GameObject::Create("Root")->transform();
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n)->transform()->SetParent(root);
    Transform* deep = GameObject::Create("deep")->transform();
    // Find with a plain name looks up the child b, so deep ends up one level further down and is
    // reached by a path from root.
    deep->SetParent(root->Find("b"));
    EXPECT_EQ(root->Find("b/deep"), deep);
    EXPECT_EQ(root->Find("missing"), nullptr);
    // The order goes from a, b, c to c, a, b, and moving c to the end restores a, b, c. That is
    // why b has index 1 at the end.
    root->Find("c")->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0)->gameObject()->name, "c");
    root->Find("c")->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2)->gameObject()->name, "c");
    EXPECT_EQ(root->Find("b")->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* kid = GameObject::Create("Kid");
    kid->transform()->SetParent(off->transform());
    // The kid's own flag is untouched by its parent; only the combined state changes, so moving it
    // out again needs no reactivation.
    EXPECT_TRUE(kid->activeSelf());
    EXPECT_FALSE(kid->activeInHierarchy());
}

}  // namespace

// A world pose read once is kept until something above or at the transform changes: each
// change below, made after the child's pose was read, shows in the next read, exactly as a
// transform that never kept anything works it out.
TEST_F(TransformTest, KeptWorldPosesFollowEveryChangeAboveThem) {
    Transform* top = GameObject::Create("Top")->transform();
    Transform* mid = GameObject::Create("Mid")->transform();
    Transform* other = GameObject::Create("Other")->transform();
    Transform* leaf = GameObject::Create("Leaf")->transform();
    // With false the local pose is kept, and the positions set below are offsets from the parent.
    mid->SetParent(top, false);
    leaf->SetParent(mid, false);
    mid->SetLocalPosition({0, 2, 0});
    leaf->SetLocalPosition({1, 0, 0});
    other->SetLocalPosition({0, 0, 5});
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up. The leaf starts at (1, 2, 0), moves with top to (11, 2, 0), turns with
    // it to (10, 2, -1), and goes to (10, 2, -2) once mid doubles its offset.
    const Case cases[] = {
        {"top moved",
         [&] {
             top->SetLocalPosition({10, 0, 0});
         }},
        {"top turned",
         [&] {
             top->SetLocalEulerAngles({0, 90, 0});
         }},
        {"mid scaled",
         [&] {
             mid->SetLocalScale({2, 2, 2});
         }},
        {"leaf moved",
         [&] {
             leaf->SetLocalPosition({0, 0, 3});
         }},
        {"mid under another parent", [&] { mid->SetParent(other, false); }},
        {"other turned",
         [&] {
             other->SetLocalEulerAngles({0, 0, 45});
         }},
        {"mid at the root", [&] { mid->SetParent(nullptr, false); }},
    };
    // What the pose is, worked out from the local poses alone.
    auto expected = [&](const Transform* t) {
        // Walks from the transform to its root and multiplies each local matrix in from the left,
        // so a point is scaled, turned and moved by the nearest transform first.
        glm::mat4 m(1);
        for (const Transform* x = t; x; x = x->parent())
            m = glm::translate(glm::mat4(1), x->localPosition()) * glm::mat4_cast(x->localRotation()) *
                glm::scale(glm::mat4(1), x->localScale()) * m;
        return m;
    };
    for (const Case& c : cases) {
        (void)leaf->position();  // kept
        (void)leaf->rotation();
        c.change();
        const glm::mat4 m = expected(leaf);
        ExpectNear(leaf->position(), Vector3(m[3]));
        // The 1 in the fourth place makes the matrix treat this as a point, so the translation
        // counts.
        ExpectNear(leaf->TransformPoint({0, 1, 0}), Vector3(m * Vector4(0, 1, 0, 1)));
        // A fourth component of 0 leaves the translation out, and normalizing removes the length
        // that scale adds. Direction alone is enough because the scales used here are the same on
        // all axes.
        ExpectNear(leaf->rotation() * Vector3(1, 0, 0), glm::normalize(Vector3(m * Vector4(1, 0, 0, 0))));
        // Stops at the first change that goes wrong and names it; the later cases start from its
        // result and would only repeat the failure.
        if (HasFailure()) FAIL() << "after: " << c.what;
    }
}
