// Rigid bodies: poses written back, moves by code, constraints, forces and gravity.
#include <cmath>

#include "platform/core/time.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physicstest;

namespace {

struct RigidbodyTest : PhysicsTest {
    // With gravity off, the velocity changes only through what the test itself applies, so
    // expected speeds can be stated exactly.
    Rigidbody* FloatingBox(const std::string& name, const Vector3& pos) {
        Rigidbody* rb = Box(name, pos, Vector3(1), true)->GetComponent<Rigidbody>();
        rb->useGravity = false;
        return rb;
    }
};

// The speed is updated before the position, so after n steps the drop is g * dt * dt * (1 + 2 +
// ... + n). For 25 steps of 0.02 s that is 9.81 * 0.0004 * 325, about 1.275. The textbook g * t *
// t / 2 gives 1.226, and the tolerance of 0.01 is tight enough to tell them apart.
TEST_F(RigidbodyTest, FallingBodyWritesItsPoseBackEveryStep) {
    GameObject* box = Box("Crate", Vector3(3, 20, -2), Vector3(1), true);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    const int n = 25;
    Steps(n);
    // Each step adds g*dt to the speed, then moves by the speed.
    float dt = Time::fixedDeltaTime, g = 9.81f;
    float expected = 20 - g * dt * dt * n * (n + 1) / 2.0f;
    EXPECT_NEAR(box->transform()->position().y, expected, 0.01f);
    EXPECT_NEAR(box->transform()->position().x, 3, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, -g * dt * n, 1e-3f);
    // The body and its transform must report the same place once a step is over.
    EXPECT_NEAR(glm::length(rb->position() - box->transform()->position()), 0, 1e-5f);
}

TEST_F(RigidbodyTest, BoxLandsOnTerrainAtTheSampledHeight) {
    GameObject* ground = Hills("Ground", Vector3(-32, 0, -32));
    Terrain* terrain = ground->GetComponent<Terrain>();
    GameObject* ball = Sphere("Ball", Vector3(4, 15, 6), 0.5f, true);
    // Holding x and z makes the ball drop on one vertical line. Otherwise it would roll downhill
    // and come to rest at no predictable place.
    ball->GetComponent<Rigidbody>()->constraints =
        RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    Steps(200);
    // The terrain's base is at y = 0 here, so the sample is already a world height.
    float surface = terrain->SampleHeight(ball->transform()->position());
    // Resting on a slope the sphere touches slightly off its centre line; allow for that.
    EXPECT_NEAR(ball->transform()->position().y, surface + 0.5f, 0.1f);
    EXPECT_NEAR(ball->transform()->position().x, 4, 1e-4f);
}

TEST_F(RigidbodyTest, TerrainColliderRestsBodiesWhereSampleHeightSays) {
    // The simulation's own triangles (not only the ray's) follow the terrain's grid: small
    // balls held on vertical lines come to rest on the sampled surface.
    GameObject* ground = Hills("Ground", Vector3(-32, -2, -32), 11);
    Terrain* terrain = ground->GetComponent<Terrain>();
    // The error from touching beside the centre line grows with the radius. On a 40 degree slope
    // it is 0.05 * (1.305 - 1), about 0.015, which fits the 0.02 allowed below; a radius of 0.5
    // would give 0.15.
    const float r = 0.05f;
    std::vector<GameObject*> balls;
    for (int i = 0; i < 24; ++i) {
        // The points run diagonally over the terrain, from (-25, 20) to about (27.9, -23.7) in x
        // and z, so many different slopes are tried.
        Vector3 at(-25 + 2.3f * static_cast<float>(i), 0, 20 - 1.9f * static_cast<float>(i));
        // The centre starts 0.1 above the surface, which leaves a gap of about 0.05 under the
        // ball. The short drop keeps the landing gentle, and 100 steps are enough to settle.
        at.y = terrain->GetPosition().y + terrain->SampleHeight(at) + 0.1f;
        GameObject* ball = Sphere("Ball" + std::to_string(i), at, r, true);
        ball->GetComponent<Rigidbody>()->constraints =
            RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
        balls.push_back(ball);
    }
    Steps(100);
    for (GameObject* ball : balls) {
        Vector3 p = ball->transform()->position();
        float surface = terrain->GetPosition().y + terrain->SampleHeight(p);
        // On a slope a ball touches a little off its centre line, so it sits up to
        // r * (1 / cos(slope) - 1) higher.
        EXPECT_NEAR(p.y - r, surface, 0.02f) << ball->name;
    }
}

// At 40 units per second a body moves 0.8 per step, eight times the width of the pebble or the
// chip. Checking for overlap only at the end of each step could miss the thin terrain surface
// altogether. The 60 steps cover 1.2 s, enough to travel 48 units, so a body that got through
// would be far below the ground by the end.
TEST_F(RigidbodyTest, SmallFastBodiesDoNotPassThroughTheGround) {
    GameObject* ground = Hills("Ground", Vector3(-32, -2, -32), 11);
    Terrain* terrain = ground->GetComponent<Terrain>();
    // Placed at x = 100, clear of the terrain, so that the chip meets a box and the pebble meets
    // the terrain.
    GameObject* floor = Box("Floor", Vector3(100, -0.5f, 0), Vector3(10, 1, 10));
    GameObject* pebble = Sphere("Pebble", Vector3(3, 30, 4), 0.05f, true);
    GameObject* chip = Box("Chip", Vector3(100, 30, 0), Vector3(0.1f), true);
    pebble->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, -40, 0));
    chip->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, -40, 0));
    Steps(60);
    Vector3 p = pebble->transform()->position();
    EXPECT_GT(p.y, terrain->GetPosition().y + terrain->SampleHeight(p) - 0.05f);
    // Compares with the floor's centre at y = -0.5, so the chip may sink in a little but may not
    // come out underneath.
    EXPECT_GT(chip->transform()->position().y, floor->transform()->position().y);
}

TEST_F(RigidbodyTest, DynamicBodyMovedByCodeIsTeleportedAndKeepsFalling) {
    GameObject* box = Box("Crate", Vector3(0, 50, 0), Vector3(1), true);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    Steps(10);
    Vector3 v = rb->velocity();
    box->transform()->SetPosition(Vector3(10, 30, 0));
    Steps(1);
    Vector3 p = box->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    // After ten steps v.y is about -1.96. The next step makes it about -2.16 and moves the box by
    // 0.043 from its new height, to about 29.957. Had the teleport cleared the speed, the drop
    // would be only 0.004.
    EXPECT_NEAR(p.y, 30 + (v.y - 9.81f * Time::fixedDeltaTime) * Time::fixedDeltaTime, 1e-3f);
    EXPECT_LT(rb->velocity().y, v.y);  // the speed was kept and grew
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Floor("Ground");
    GameObject* pusher = Box("Pusher", Vector3(-3, 0.5f, 0), Vector3(1), true);
    Rigidbody* kin = pusher->GetComponent<Rigidbody>();
    kin->isKinematic = true;
    GameObject* ball = Sphere("Ball", Vector3(0, 0.5f, 0), 0.5f, true);
    // Lets the ball settle before its starting place is recorded.
    Steps(5);
    float startX = ball->transform()->position().x;
    for (int i = 0; i < 40; ++i) {
        // Small moves with a step after each let the pusher meet the ball and shove it, rather
        // than jump past it. Its front face starts at x = -2.5 and reaches the ball's side at -0.5
        // after 20 moves; after 40 the face is at 1.5.
        pusher->transform()->Translate(Vector3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-4f);  // where code put it
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4f);  // no gravity on it
    EXPECT_GT(ball->transform()->position().x, startX + 1.5f);    // shoved ahead
    EXPECT_GT(ball->transform()->position().x, pusher->transform()->position().x);
}

TEST_F(RigidbodyTest, MovePositionAndRotationTakeEffectAtTheNextStep) {
    Rigidbody* rb = FloatingBox("Crate", Vector3(0));
    rb->isKinematic = true;
    Steps(1);
    rb->MovePosition(Vector3(2, 3, 4));
    rb->MoveRotation(Math::Euler(0, 90, 0));
    // Both calls only set a target. The transform must still show the old pose until the step is
    // taken.
    EXPECT_NEAR(rb->transform()->position().x, 0, 1e-5f);
    Steps(1);
    EXPECT_NEAR(glm::length(rb->transform()->position() - Vector3(2, 3, 4)), 0, 1e-4f);
    EXPECT_NEAR(Math::Angle(rb->transform()->rotation(), Math::Euler(0, 90, 0)), 0, 0.01f);
    RaycastHit hit;
    // Shows that the collider went along with the transform, as the ray runs through the new place
    // only.
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 3, -10), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

// The three flags say whether the body should be turning about each axis after the torque.
struct FreezeCase {
    const char* label;
    RigidbodyConstraints constraints;
    bool turnsX, turnsY, turnsZ;
};

TEST_F(RigidbodyTest, FrozenRotationAxesHold) {
    const FreezeCase cases[] = {
        {"free", RigidbodyConstraints::None, true, true, true},
        {"x frozen", RigidbodyConstraints::FreezeRotationX, false, true, true},
        {"x and z frozen", RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
         false, true, false},
        {"all rotation frozen", RigidbodyConstraints::FreezeRotation, false, false, false},
        {"everything frozen", RigidbodyConstraints::FreezeAll, false, false, false},
    };
    float x = 0;
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Boxes from earlier cases stay in the world, so each one is placed 5 units further along
        // and cannot touch its neighbours while it spins.
        Rigidbody* rb = FloatingBox(c.label, Vector3(x += 5, 0, 0));
        rb->constraints = c.constraints;
        Steps(1);
        // Pushes on all three axes at once, so that an axis that stays still must have been held
        // by its constraint.
        rb->AddTorque(Vector3(90, 120, 150), ForceMode::VelocityChange);
        Steps(10);
        Vector3 w = rb->angularVelocity();
        // Compares two truth values, so the check fails both when a frozen axis turns and when a
        // free one does not.
        EXPECT_EQ(std::fabs(w.x) > 1, c.turnsX);
        EXPECT_EQ(std::fabs(w.y) > 1, c.turnsY);
        EXPECT_EQ(std::fabs(w.z) > 1, c.turnsZ);
        Quaternion q = rb->transform()->rotation();
        // With only x frozen, turns about y and z combine and can give q.x a value even though the
        // body never spins about x. The components are therefore checked only when both x and z
        // are frozen.
        if (!c.turnsX && !c.turnsZ) {
            EXPECT_NEAR(q.x, 0, 1e-5f);  // only a turn about y is left
            EXPECT_NEAR(q.z, 0, 1e-5f);
        }
        if (!c.turnsX && !c.turnsY && !c.turnsZ) {
            EXPECT_NEAR(Math::Angle(q, Math::Identity()), 0, 1e-3f);
        }
    }
}

TEST_F(RigidbodyTest, FrozenRotationKeepsABodyUprightOnASlope) {
    GameObject* slope = Box("Slope", Vector3(0, 0, 0), Vector3(20, 1, 20));
    slope->transform()->SetRotation(Math::Euler(0, 0, 25));
    GameObject* upright = Box("Upright", Vector3(0, 3, 0), Vector3(1), true);
    upright->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    // The free sphere is the control: it shows that the slope does turn a body that is not frozen.
    // At z = 4 it lands clear of the box.
    GameObject* tumbler = Sphere("Tumbler", Vector3(0, 3, 4), 0.5f, true);
    Steps(60);
    EXPECT_NEAR(Math::Angle(upright->transform()->rotation(), Math::Identity()), 0, 1e-3f);
    EXPECT_GT(Math::Angle(tumbler->transform()->rotation(), Math::Identity()), 5.0f);  // rolls
}

TEST_F(RigidbodyTest, FrozenPositionAxisIgnoresGravityButNotOtherMotion) {
    // Built with Box and not FloatingBox, because gravity must keep pulling for the frozen axis to
    // prove anything.
    Rigidbody* rb = Box("Crate", Vector3(0, 5, 0), Vector3(1), true)->GetComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    Steps(1);
    rb->SetVelocity(Vector3(1, 0, 0));
    Steps(50);
    EXPECT_NEAR(rb->transform()->position().y, 5, 1e-5f);
    // 50 steps of 0.02 s at speed 1 cover about one unit.
    EXPECT_NEAR(rb->transform()->position().x, 1.02f, 0.03f);
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, value 10
};

// The modes differ in whether the value is divided by the mass and whether it is multiplied by the
// step time. With a value of 10, a mass of 2 and a step of 0.02 s, Force gives 0.1, Acceleration
// 0.2, Impulse 5 and VelocityChange 10.
TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    const ForceCase cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    float z = 0;
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = FloatingBox("Crate", Vector3(0, 0, z += 5));
        // Set right before the force with no step between, so the force has to use the new mass.
        rb->mass = 2;
        rb->AddForce(Vector3(10, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
        Steps(1);  // a force lasts one step; the speed then holds
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
    }
}

TEST_F(RigidbodyTest, RelativeForceUsesTheBodysOwnAxes) {
    Rigidbody* rb = FloatingBox("Crate", Vector3(0));
    rb->transform()->SetRotation(Math::Euler(0, 90, 0));  // forward is now +x
    // No step has run since the rotation was set, so the body's axes must come from the transform
    // as it is now.
    rb->AddRelativeForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsABodyDown) {
    Rigidbody* slow = FloatingBox("Slow", Vector3(0));
    // The control: same speed and no drag, so any loss on the other body comes from drag alone.
    Rigidbody* free = FloatingBox("Free", Vector3(0, 0, 5));
    slow->drag = 2;
    slow->SetVelocity(Vector3(4, 0, 0));
    free->SetVelocity(Vector3(4, 0, 0));
    Steps(50);  // one second
    EXPECT_NEAR(free->velocity().x, 4, 1e-4f);
    // About 1 / (1 + 2 * 0.02) per step.
    EXPECT_NEAR(slow->velocity().x, 4 * std::pow(1 / 1.04f, 50.0f), 0.01f);
}

TEST_F(RigidbodyTest, GravityIsOneGlobalSettingThatOutlivesScenesAndWorlds) {
    Physics::SetGravity(Vector3(0, -40, 0));
    // Neither scene mentions gravity, so loading them must leave the value set above as it is.
    world.LoadSceneFromJson("First", Json::parse(R"({"objects": []})"));
    world.LoadSceneFromJson("Second", Json::parse(R"({"objects": [
        {"name": "Crate", "position": [0, 10, 0],
         "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})"));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -40, 0));
    Steps(10);
    Rigidbody* rb = GameObject::Find("Crate")->GetComponent<Rigidbody>();
    // Ten steps make 0.2 s, so the crate falls at 8 units per second.
    EXPECT_NEAR(rb->velocity().y, -40 * 0.2f, 1e-3f);
    {
        // Creating a second world while the first is still alive must not reset gravity either.
        World other;
        EXPECT_EQ(Physics::gravity(), Vector3(0, -40, 0));
    }
    // A body that ignores gravity stays put; a change reaches bodies already falling.
    rb->useGravity = false;
    Vector3 v = rb->velocity();
    Steps(5);
    // It is the speed that holds: the crate goes on moving down at 8 but gains nothing.
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-4f);
    rb->useGravity = true;
    // The body obeys gravity again, but gravity is now zero. If the old value still applied, five
    // steps would add another 4 to the falling speed.
    Physics::SetGravity(Vector3(0, 0, 0));
    Steps(5);
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-4f);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndWakesWhenTouched) {
    Floor("Ground");
    // The box starts exactly on the floor, whose top is at y = 0, so it has nothing to do but
    // settle.
    GameObject* box = Box("Crate", Vector3(0, 0.5f, 0), Vector3(1), true);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    Steps(200);
    EXPECT_TRUE(rb->IsSleeping());
    // WakeUp, Sleep and AddForce each change the sleeping state at once, with no step needed
    // before it is read.
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce(Vector3(0, 5, 0), ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(5);
    // Five steps at an upward speed of 5, less gravity, lift the centre from 0.5 to about 0.94.
    EXPECT_GT(box->transform()->position().y, 0.6f);
}

TEST_F(RigidbodyTest, DisablingTheBodyLeavesItsCollidersStatic) {
    GameObject* box = Box("Crate", Vector3(0, 5, 0), Vector3(1), true);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    Steps(5);
    rb->SetEnabled(false);
    float y = box->transform()->position().y;
    Steps(20);
    // Compared exactly, because nothing may write to the transform while the body is disabled.
    EXPECT_EQ(box->transform()->position().y, y);
    EXPECT_EQ(box->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // The collider must still be in the world and be found by rays, now as a static one without a
    // body.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 20, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject, box);
    EXPECT_EQ(hit.rigidbody, nullptr);
    rb->SetEnabled(true);
    Steps(5);
    EXPECT_LT(box->transform()->position().y, y);
    EXPECT_EQ(box->GetComponent<Collider>()->attachedRigidbody(), rb);
}

// Shows two kinds of change. Edits to collider fields are followed by a step before they are
// checked, while a new scale is seen by the very next ray.
TEST_F(RigidbodyTest, ColliderFieldsChangedByCodeApplyAtTheNextStep) {
    GameObject* box = Box("Crate", Vector3(0, 0, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 0.02f);
    // A depth of 4 around z = 10 brings the near face from 9.5 to 8.
    box->GetComponent<BoxCollider>()->size = Vector3(1, 1, 4);
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 0.02f);
    // Scale multiplies the size: 4 * 2 is a depth of 8, so the near face moves to z = 6.
    box->transform()->SetLocalScale(Vector3(1, 1, 2));  // scale reaches the shape too
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 6.0f, 0.02f);
    box->GetComponent<BoxCollider>()->isTrigger = true;
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, Physics::Infinity,
                                  Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
}

struct ShapeCase {
    const char* label;
    Vector3 origin, direction;
    float distance;
};

// The ball's centre is raised by 1, so its top is at 1 + 1.5 = 2.5, and the side ray runs at y = 1
// to pass through the centre. The capsule's height includes its round ends: 4 along x around 20
// gives 18 to 22. If the ends were added on top, the first ray would hit at 7.5 and not at 8.
TEST_F(RigidbodyTest, SpheresAndCapsulesHaveTheirDocumentedExtent) {
    GameObject* ball = Sphere("Ball", Vector3(0), 1.5f);
    ball->GetComponent<SphereCollider>()->center = Vector3(0, 1, 0);
    GameObject* pill = GameObject::Create("Pill");
    pill->transform()->SetPosition(Vector3(20, 0, 0));
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 4;
    cap->direction = 0;  // along x: from x = 18 to 22
    const ShapeCase cases[] = {
        {"sphere from above", Vector3(0, 10, 0), Vector3(0, -1, 0), 10 - 2.5f},
        {"sphere from the side", Vector3(-10, 1, 0), Vector3(1, 0, 0), 10 - 1.5f},
        {"capsule end", Vector3(10, 0, 0), Vector3(1, 0, 0), 8},
        {"capsule side", Vector3(21, 10, 0), Vector3(0, -1, 0), 9.5f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    }
    // The bounds must follow the chosen axis as well: two units either way along x and one radius
    // along y and z.
    Bounds b = pill->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(glm::length(b.min() - Vector3(18, -0.5f, -0.5f)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(b.max() - Vector3(22, 0.5f, 0.5f)), 0, 1e-4f);
}

}  // namespace
