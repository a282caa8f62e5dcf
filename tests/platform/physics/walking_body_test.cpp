// Kinematic bodies kept on the ground (Rigidbody::keepOnGround), as the creatures use them:
// moved by code, they stand on the terrain or a floor, fall onto it, stop at walls and at
// each other, still touch dynamic bodies and triggers, and sleep when they stand still.
#include <cmath>

#include "platform/core/time.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physicstest;

namespace {

struct WalkingBodyTest : PhysicsTest {
    // A creature-like walker: a box 1 wide, 1.2 high and 2 long, its origin at its feet.
    Rigidbody* Walker(const std::string& name, const Vector3& at, float yaw = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(at, Math::Euler(0, yaw, 0));
        auto* box = go->AddComponent<BoxCollider>();
        box->size = Vector3(1, 1.2f, 2);
        box->center = Vector3(0, 0.6f, 0);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->keepOnGround = true;
        return rb;
    }

    // Walks `go` along its own forward axis by `perStep` each step.
    void WalkForward(GameObject* go, float perStep, int steps) {
        for (int i = 0; i < steps; ++i) {
            go->transform()->Translate(Vector3(0, 0, perStep));
            Steps(1);
        }
    }

    static float Feet(const GameObject* go) { return go->transform()->position().y; }
};

TEST_F(WalkingBodyTest, DroppedOverAFloorItFallsUnderGravityAndStandsOnIt) {
    Floor();
    Rigidbody* rb = Walker("Walker", Vector3(0, 3, 0));
    Steps(1);
    EXPECT_LT(Feet(rb->gameObject()), 3.0f);  // falling, not placed on the floor at once
    EXPECT_GT(Feet(rb->gameObject()), 2.9f);
    Steps(60);
    // The floor's top is at 0; the body's box reaches a hair beyond its faces.
    EXPECT_NEAR(Feet(rb->gameObject()), 0.02f, 0.03f);
}

TEST_F(WalkingBodyTest, WalkingOverHillsItKeepsToTheSurfaceUphillAndDown) {
    GameObject* hills = Hills("Ground", Vector3(-32, 0, -32));
    const Terrain* terrain = hills->GetComponent<Terrain>();
    Rigidbody* rb = Walker("Walker", Vector3(-25, 10, -25), 45);
    Steps(80);  // lands
    float worstAbove = 0, worstBelow = 0;
    for (int i = 0; i < 200; ++i) {
        WalkForward(rb->gameObject(), 0.3f, 1);  // 15 units a second
        const Vector3 p = rb->transform()->position();
        const float surface = terrain->SampleHeight(p);
        worstAbove = std::max(worstAbove, p.y - surface);
        worstBelow = std::max(worstBelow, surface - p.y);
    }
    // Its footprint's highest corner stands on the surface: its middle never sinks in, and
    // it never lifts off by more than the slope under a footprint this size.
    EXPECT_LT(worstBelow, 0.05f);
    EXPECT_LT(worstAbove, 1.5f);
    EXPECT_GT(rb->transform()->position().x, 15);  // it went where it was walked
}

TEST_F(WalkingBodyTest, AWallStopsItAndAMoveAlongTheWallSlides) {
    Floor();
    Box("Wall", Vector3(0, 2, 5), Vector3(36, 4, 1));
    Rigidbody* straight = Walker("Straight", Vector3(-5, 0, 0));
    Rigidbody* slanted = Walker("Slanted", Vector3(5, 0, 0), 45);
    Steps(10);
    for (int i = 0; i < 60; ++i) {
        straight->transform()->Translate(Vector3(0, 0, 0.2f));
        slanted->transform()->Translate(Vector3(0, 0, 0.2f));
        Steps(1);
    }
    // The wall's near face is at z = 4.5; the walker's front is 1 ahead of its origin.
    EXPECT_NEAR(straight->transform()->position().z, 3.5f, 0.1f);
    EXPECT_NEAR(straight->transform()->position().x, -5, 1e-3f);
    // Turned 45 degrees its corner reaches further ahead; blocked across, it kept going along.
    EXPECT_LT(slanted->transform()->position().z, 3.5f);
    EXPECT_GT(slanted->transform()->position().x, 10);
}

TEST_F(WalkingBodyTest, TwoWalkersMeetingHeadOnStepAroundEachOtherAndTwoPlacedIntoEachOtherCanPart) {
    Floor();
    Rigidbody* a = Walker("A", Vector3(0, 0, -5));
    Rigidbody* b = Walker("B", Vector3(0, 0, 5), 180);
    Steps(5);
    bool overlapped = false;
    for (int i = 0; i < 60; ++i) {
        a->transform()->Translate(Vector3(0, 0, 0.2f));
        b->transform()->Translate(Vector3(0, 0, 0.2f));
        Steps(1);
        // Each is 1 wide and 2 long, both facing along z.
        const Vector3 d = b->transform()->position() - a->transform()->position();
        if (std::abs(d.x) < 0.95f && std::abs(d.z) < 1.95f) overlapped = true;
    }
    EXPECT_FALSE(overlapped) << "neither walked through the other";
    // Neither waits behind the other: both went on past.
    EXPECT_GT(a->transform()->position().z, 4);
    EXPECT_LT(b->transform()->position().z, -4);

    Rigidbody* c = Walker("C", Vector3(10, 0, 0));
    Rigidbody* d = Walker("D", Vector3(10, 0, 0.5f));
    Steps(5);
    for (int i = 0; i < 20; ++i) {
        d->transform()->Translate(Vector3(0, 0, 0.2f));
        Steps(1);
    }
    EXPECT_GT(d->transform()->position().z - c->transform()->position().z, 3.5f);
}

TEST_F(WalkingBodyTest, ItTouchesDynamicBodiesAndEntersTriggersAsAKinematicBodyDoes) {
    Floor("Ground");
    Rigidbody* rb = Walker("Walker", Vector3(0, 0, -4));
    ContactProbe* probe = Probe(rb->gameObject());
    GameObject* ball = Sphere("Ball", Vector3(0, 0.5f, 0), 0.5f, true);
    ContactProbe* ballProbe = Probe(ball);
    GameObject* zone = Box("Zone", Vector3(0, 1, 8), Vector3(4, 2, 2));
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Steps(10);
    const float ballStart = ball->transform()->position().z;
    WalkForward(rb->gameObject(), 0.2f, 60);
    EXPECT_EQ(probe->Count("Enter:Ball"), 1);
    EXPECT_EQ(ballProbe->Count("Enter:Walker"), 1);
    EXPECT_GT(ball->transform()->position().z, ballStart + 2);  // pushed, not blocking
    EXPECT_EQ(probe->Count("TriggerEnter:Zone"), 1);
    // The floor under it sends nothing: kinematic against static solids never did.
    EXPECT_EQ(probe->Count("Enter:Ground"), 0);
}

TEST_F(WalkingBodyTest, StandingStillItFallsAsleepAndAMoveWakesIt) {
    Hills("Ground", Vector3(-32, 0, -32));
    Rigidbody* rb = Walker("Walker", Vector3(0, 10, 0));
    Steps(60);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(150);  // more than two seconds still
    EXPECT_TRUE(rb->IsSleeping());
    const float y = Feet(rb->gameObject());
    Steps(50);
    EXPECT_EQ(Feet(rb->gameObject()), y);  // asleep it stays put
    WalkForward(rb->gameObject(), 0.2f, 1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(rb->transform()->position().z, 0.15f);
    // Asked to, it sleeps and wakes at once, as a dynamic body does.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(WalkingBodyTest, AsleepItsTriggerStillFeelsABodyComingIn) {
    Floor();
    Rigidbody* rb = Walker("Walker", Vector3(0));
    GameObject* bite = GameObject::Create("Bite");
    bite->transform()->SetParent(rb->transform(), false);
    auto* volume = bite->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->center = Vector3(0, 0.6f, 3);
    volume->size = Vector3(2, 1.2f, 3);
    ContactProbe* probe = Probe(rb->gameObject());
    Steps(150);
    ASSERT_TRUE(rb->IsSleeping());
    GameObject* ball = Sphere("Ball", Vector3(0, 0.5f, 10), 0.5f, true);
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, -12));
    Steps(60);
    EXPECT_EQ(probe->Count("TriggerEnter:Ball"), 1);
    EXPECT_LT(ball->transform()->position().z, 2) << "it came up to the body";
    EXPECT_EQ(probe->Count("Enter:Ball"), 1);  // and then it met the body itself
}

}  // namespace
