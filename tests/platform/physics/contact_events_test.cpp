// Contact and trigger events: once per new pair, on both sides, and their ends.
#include <gmock/gmock.h>

#include <cmath>

#include "platform/core/log.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physicstest;

namespace {

using Calls = std::vector<std::string>;

struct ContactEventsTest : PhysicsTest {};

TEST_F(ContactEventsTest, LandingBeginsOneContactThatReachesBothSides) {
    GameObject* ground = Floor("Ground");
    GameObject* box = Box("Crate", Vector3(0, 2, 0), Vector3(1), true);
    ContactProbe* groundProbe = Probe(ground);
    ContactProbe* boxProbe = Probe(box);
    ContactProbe* second = Probe(box);  // every component of the object hears it
    Steps(150);                         // falls, lands and comes to rest

    EXPECT_EQ(boxProbe->calls, Calls{"Enter:Ground"});
    EXPECT_EQ(second->calls, Calls{"Enter:Ground"});
    EXPECT_EQ(groundProbe->calls, Calls{"Enter:Crate"});
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);

    const Collision& onBox = boxProbe->enters.at(0);
    EXPECT_EQ(onBox.gameObject, ground);
    EXPECT_EQ(onBox.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(onBox.rigidbody, nullptr);
    EXPECT_EQ(onBox.transform, ground->transform());
    ASSERT_GT(onBox.contactCount(), 0);
    EXPECT_GT(onBox.GetContact(0).normal.y, 0.9f);  // pushes the crate up
    EXPECT_NEAR(onBox.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(onBox.GetContact(0).thisCollider, box->GetComponent<Collider>());
    // The ground rushed up at the falling crate.
    EXPECT_GT(onBox.relativeVelocity.y, 3.0f);

    const Collision& onGround = groundProbe->enters.at(0);
    EXPECT_EQ(onGround.gameObject, box);
    EXPECT_EQ(onGround.rigidbody, box->GetComponent<Rigidbody>());
    ASSERT_GT(onGround.contactCount(), 0);
    EXPECT_LT(onGround.GetContact(0).normal.y, -0.9f);
    EXPECT_LT(onGround.relativeVelocity.y, -3.0f);
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().contactPairCount(), 1);
}

TEST_F(ContactEventsTest, LiftingOffEndsTheContactAndLandingAgainBeginsANewOne) {
    GameObject* ground = Floor("Ground");
    GameObject* box = Box("Crate", Vector3(0, 0.5f, 0), Vector3(1), true);
    ContactProbe* boxProbe = Probe(box);
    ContactProbe* groundProbe = Probe(ground);
    Steps(10);
    ASSERT_EQ(boxProbe->calls, Calls{"Enter:Ground"});

    box->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 6, 0));
    Steps(10);
    EXPECT_EQ(boxProbe->calls, (Calls{"Enter:Ground", "Exit:Ground"}));
    EXPECT_EQ(groundProbe->calls, (Calls{"Enter:Crate", "Exit:Crate"}));
    Steps(100);
    EXPECT_EQ(boxProbe->calls, (Calls{"Enter:Ground", "Exit:Ground", "Enter:Ground"}));
}

TEST_F(ContactEventsTest, BodiesOfSeveralCollidersGetOneContactPerColliderPair) {
    // A compound body: colliders on the body and on a child object; the events reach both
    // the child's object and the body's object.
    GameObject* ground = Floor("Ground");
    GameObject* dino = Box("Dino", Vector3(0, 1, 0), Vector3(1), true);
    GameObject* tail = Box("Tail", Vector3(2, 1, 0), Vector3(1));
    tail->transform()->SetParent(dino->transform());
    ContactProbe* dinoProbe = Probe(dino);
    ContactProbe* tailProbe = Probe(tail);
    Probe(ground);
    Steps(100);
    // The two boxes land together and stay level.
    EXPECT_NEAR(dino->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(tail->transform()->position().y, 0.5f, 0.03f);
    EXPECT_EQ(dinoProbe->Count("Enter:Ground"), 2);  // its own pair and the tail's
    EXPECT_EQ(tailProbe->Count("Enter:Ground"), 1);
    EXPECT_THAT(ground->GetComponent<ContactProbe>()->calls,
                ::testing::UnorderedElementsAre("Enter:Dino", "Enter:Tail"));
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().bodyCount(), 1);
}

TEST_F(ContactEventsTest, TriggerEnterAndExitReachBothSidesOnce) {
    GameObject* zone = Box("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4));
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* ball = Sphere("Ball", Vector3(0, 8, 0), 0.5f, true);
    ContactProbe* zoneProbe = Probe(zone);
    ContactProbe* ballProbe = Probe(ball);
    // Falls through the zone: nothing stops it.
    Steps(120);
    EXPECT_LT(ball->transform()->position().y, -5.0f);
    EXPECT_EQ(zoneProbe->calls, (Calls{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(ballProbe->calls, (Calls{"TriggerEnter:Zone", "TriggerExit:Zone"}));
}

TEST_F(ContactEventsTest, TriggerStayingInsideDoesNotRepeatTheEnter) {
    GameObject* zone = Box("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4));
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* ball = Sphere("Ball", Vector3(0, 0, 0), 0.5f, true);
    ball->GetComponent<Rigidbody>()->useGravity = false;
    ContactProbe* zoneProbe = Probe(zone);
    Steps(200);  // long enough for the ball to fall asleep inside
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(zoneProbe->calls, Calls{"TriggerEnter:Ball"});
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().triggerPairCount(), 1);
}

TEST_F(ContactEventsTest, KinematicBodyMovedByCodeEntersStaticTriggers) {
    // The player walks by moving its transform; zones must still notice it.
    GameObject* zone = Box("Zone", Vector3(10, 0, 0), Vector3(2, 2, 2));
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* walker = Box("Walker", Vector3(0, 0, 0), Vector3(1), true);
    walker->GetComponent<Rigidbody>()->isKinematic = true;
    ContactProbe* zoneProbe = Probe(zone);
    for (int i = 0; i < 60; ++i) {
        walker->transform()->Translate(Vector3(0.4f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(zoneProbe->calls, (Calls{"TriggerEnter:Walker", "TriggerExit:Walker"}));
}

TEST_F(ContactEventsTest, TriggerOnABodysChildMovesWithItWithoutPushing) {
    // A falling body carries a trigger child (a sensing zone) below it: the zone passes into
    // the ground without holding the body up, and reports the ground to the body.
    GameObject* ground = Floor("Ground");
    GameObject* body = Box("Body", Vector3(0, 3, 0), Vector3(1), true);
    GameObject* sensor = Box("Sensor", Vector3(0, 2, 0), Vector3(0.5f, 1, 0.5f));
    sensor->GetComponent<BoxCollider>()->isTrigger = true;
    sensor->transform()->SetParent(body->transform());
    ContactProbe* bodyProbe = Probe(body);
    ContactProbe* groundProbe = Probe(ground);
    Steps(150);
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.02f);  // rests on its own box
    EXPECT_NEAR(sensor->transform()->position().y, -0.5f, 0.02f);
    EXPECT_EQ(bodyProbe->Count("TriggerEnter:Ground"), 1);  // through the sensor, on the body's object
    EXPECT_EQ(bodyProbe->Count("Enter:Ground"), 1);
    EXPECT_EQ(groundProbe->Count("TriggerEnter:Sensor"), 1);
    EXPECT_EQ(groundProbe->Count("Enter:Body"), 1);
    EXPECT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject, body);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, -0.2f, 5), Vector3(0, 0, -1), hit));
    EXPECT_EQ(hit.gameObject, sensor);
}

TEST_F(ContactEventsTest, AnimatedPartsMoveWithoutBreakingTheBodysContacts) {
    // A resting body whose child collider (a bone) moves every frame keeps its one contact
    // with the ground, and rays find the part where it is now.
    GameObject* ground = Floor("Ground");
    GameObject* body = Box("Body", Vector3(0, 0.5f, 0), Vector3(1), true);
    body->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    GameObject* arm = Box("Arm", Vector3(0, 2, 0), Vector3(0.3f));
    arm->transform()->SetParent(body->transform());
    ContactProbe* groundProbe = Probe(ground);
    Steps(20);
    for (int i = 0; i < 30; ++i) {
        arm->transform()->SetLocalPosition(Vector3(std::sin(static_cast<float>(i) * 0.3f), 1.5f, 0));
        Steps(1);
    }
    EXPECT_EQ(groundProbe->calls, Calls{"Enter:Body"});
    arm->transform()->SetLocalPosition(Vector3(3, 1.5f, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject, arm);
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 2.15f, 0.01f);
}

TEST_F(ContactEventsTest, ColliderReparentedUnderABodyJoinsIt) {
    GameObject* body = Box("Body", Vector3(0, 10, 0), Vector3(1), true);
    body->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* plate = Box("Plate", Vector3(0, 10, 3), Vector3(1));
    Steps(1);
    EXPECT_EQ(plate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    plate->transform()->SetParent(body->transform());
    EXPECT_EQ(plate->GetComponent<Collider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());
    body->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, -2, 0));
    Steps(25);
    EXPECT_NEAR(plate->transform()->position().y, 9, 0.02f);  // carried down with the body
    plate->transform()->SetParent(nullptr);
    EXPECT_EQ(plate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

// Once a box falls asleep on the floor nothing tests the pair, yet it still touches: no
// exit while it sleeps, none when it is woken in place, one when it is lifted off.
TEST_F(ContactEventsTest, APairAsleepStillTouchesUntilItParts) {
    Floor("Floor");
    GameObject* box = Box("Crate", Vector3(0, 0.5f, 0), Vector3(1), true);
    ContactProbe* probe = Probe(box);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_EQ(probe->calls, Calls{"Enter:Floor"});
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().contactPairCount(), 1);
    rb->WakeUp();
    Steps(5);
    EXPECT_EQ(probe->calls, Calls{"Enter:Floor"});
    rb->useGravity = false;
    rb->SetVelocity(Vector3(0, 5, 0));
    Steps(20);
    EXPECT_EQ(probe->calls, (Calls{"Enter:Floor", "Exit:Floor"}));
}

TEST_F(ContactEventsTest, StaticCollidersTouchingEachOtherSendNothing) {
    GameObject* a = Box("A", Vector3(0), Vector3(2));
    GameObject* b = Box("B", Vector3(0.5f, 0, 0), Vector3(2));
    b->GetComponent<BoxCollider>()->isTrigger = true;
    ContactProbe* pa = Probe(a);
    ContactProbe* pb = Probe(b);
    Steps(5);
    EXPECT_TRUE(pa->calls.empty());
    EXPECT_TRUE(pb->calls.empty());
}

TEST_F(ContactEventsTest, DisablingOneSideSendsTheExitToTheOther) {
    GameObject* ground = Floor("Ground");
    GameObject* box = Box("Crate", Vector3(0, 0.5f, 0), Vector3(1), true);
    ContactProbe* groundProbe = Probe(ground);
    ContactProbe* boxProbe = Probe(box);
    Steps(5);
    ASSERT_EQ(groundProbe->calls, Calls{"Enter:Crate"});
    box->SetActive(false);
    Steps(2);
    EXPECT_EQ(groundProbe->calls, (Calls{"Enter:Crate", "Exit:Crate"}));
    EXPECT_EQ(boxProbe->calls, Calls{"Enter:Ground"});  // inactive: hears nothing
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().bodyCount(), 0);

    // Back on: a new contact.
    box->SetActive(true);
    Steps(3);
    EXPECT_EQ(groundProbe->calls, (Calls{"Enter:Crate", "Exit:Crate", "Enter:Crate"}));
    EXPECT_EQ(boxProbe->calls, (Calls{"Enter:Ground", "Enter:Ground"}));
}

TEST_F(ContactEventsTest, DestroyedSideEndsSilently) {
    GameObject* ground = Floor("Ground");
    GameObject* box = Box("Crate", Vector3(0, 0.5f, 0), Vector3(1), true);
    ContactProbe* groundProbe = Probe(ground);
    Steps(5);
    Destroy(box);
    Steps(3);
    EXPECT_EQ(groundProbe->calls, Calls{"Enter:Crate"});
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().bodyCount(), 0);
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().colliderCount(), 1);
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().contactPairCount(), 0);
}

// Destroys whatever it touches: the handler must be able to change the world safely.
class Crusher : public Component {
    SAURHUNT_COMPONENT(Crusher)
public:
    void OnCollisionEnter(const Collision& c) override { Destroy(c.gameObject); }
};
SAURHUNT_REFLECT(Crusher) {}

// Fails in its handler: the failure is logged and the others still hear about it.
class Faulty : public Component {
    SAURHUNT_COMPONENT(Faulty)
public:
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};
SAURHUNT_REFLECT(Faulty) {}

TEST_F(ContactEventsTest, HandlersMayDestroyOrFailWithoutBreakingTheStep) {
    GameObject* ground = Floor("Ground");
    ground->AddComponent<Faulty>();
    ground->AddComponent<Crusher>();
    ContactProbe* groundProbe = Probe(ground);
    Handle<GameObject> box = Box("Crate", Vector3(0, 0.5f, 0), Vector3(1), true);
    LogCapture log;
    Steps(3);
    EXPECT_TRUE(log.Contains("Faulty.OnCollisionEnter on /Ground: boom"));
    EXPECT_EQ(groundProbe->calls, Calls{"Enter:Crate"});  // after the failing one
    EXPECT_FALSE(box);                                    // crushed at the end of the frame
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().bodyCount(), 0);
    EXPECT_EQ(groundProbe->calls, Calls{"Enter:Crate"});  // and no exit for a destroyed side
}

}  // namespace
