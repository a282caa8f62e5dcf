// The contact and trigger hooks from a step's events, with no simulation step at all: the
// events are written by hand.
#include "platform/physics/contact_dispatcher.h"

#include <gmock/gmock.h>

#include "platform/core/log.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physicstest;

namespace {

// Throws from every contact hook.
class ThrowingProbe : public Component {
    SAURHUNT_COMPONENT(ThrowingProbe)
public:
    // The text of this exception has to turn up in the logged line.
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("bad landing"); }
};
SAURHUNT_REFLECT(ThrowingProbe) {}

// The members initialise in order, so the boxes exist before the probes that are put on them. The
// ground's top is at -0.5 + 0.5 = 0 and the crate's bottom at 0.5 - 0.5 = 0, so they meet at the
// origin.
struct ContactDispatcherTest : PhysicsTest {
    GameObject* ground = Box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    GameObject* crate = Box("Crate", Vector3(0, 0.5f, 0), Vector3(1), true);
    ContactProbe* onGround = Probe(ground);
    ContactProbe* onCrate = Probe(crate);

    // Builds the pair as the ground (a) against the crate (b). Only the crate has a body, so only
    // bodyB is filled in, and a trigger pair carries no contact points. Points are stored from a's
    // view alone; the dispatcher has to derive b's view from them.
    ContactPair Pair(bool trigger = false) {
        ContactPair p;
        p.a = ground->GetComponent<Collider>();
        p.b = crate->GetComponent<Collider>();
        p.bodyB = crate->GetComponent<Rigidbody>();
        p.trigger = trigger;
        ContactPoint cp;
        cp.point = Vector3(0, 0, 0);
        cp.normal = Vector3(0, -1, 0);  // towards the ground (a)
        cp.thisCollider = p.a.Get();
        cp.otherCollider = p.b.Get();
        if (!trigger) p.pointsOnA.push_back(cp);
        // The crate falls at 4 while the ground keeps its default velocity.
        p.velocityB = Vector3(0, -4, 0);
        return p;
    }
};

TEST_F(ContactDispatcherTest, BeganPairsReachBothSidesWithTheirOwnView) {
    ContactEvents events;
    events.began.push_back(Pair());
    ContactDispatcher::Dispatch(events);
    ASSERT_EQ(onGround->calls, std::vector<std::string>{"Enter:Crate"});
    ASSERT_EQ(onCrate->calls, std::vector<std::string>{"Enter:Ground"});

    // The crate is side b, so its view is the mirrored one: the normal changes sign, thisCollider
    // becomes its own, and the relative velocity is the other side's minus its own, 0 - (-4) = 4.
    const Collision& seenByCrate = onCrate->enters.at(0);
    EXPECT_EQ(seenByCrate.rigidbody, nullptr);
    EXPECT_EQ(seenByCrate.transform, ground->transform());
    EXPECT_EQ(seenByCrate.relativeVelocity, Vector3(0, 4, 0));
    ASSERT_EQ(seenByCrate.contactCount(), 1);
    EXPECT_EQ(seenByCrate.GetContact(0).normal, Vector3(0, 1, 0));
    EXPECT_EQ(seenByCrate.GetContact(0).thisCollider, crate->GetComponent<Collider>());

    // The ground is side a and gets the stored normal as it is. Its relative velocity is -4 - 0 =
    // -4, and the rigidbody it sees is the crate's.
    const Collision& seenByGround = onGround->enters.at(0);
    EXPECT_EQ(seenByGround.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_EQ(seenByGround.relativeVelocity, Vector3(0, -4, 0));
    EXPECT_EQ(seenByGround.GetContact(0).normal, Vector3(0, -1, 0));
}

TEST_F(ContactDispatcherTest, EndedPairsGoFirstAndTriggersGetTheirOwnHooks) {
    GameObject* zone = Box("Zone", Vector3(5, 0, 0), Vector3(2), false);
    zone->GetComponent<Collider>()->isTrigger = true;
    ContactPair enteredZone = Pair(true);
    // Only side a is replaced; the crate and its body stay as side b.
    enteredZone.a = zone->GetComponent<Collider>();
    ContactEvents events;
    events.began.push_back(enteredZone);
    events.ended.push_back(Pair());
    ContactDispatcher::Dispatch(events);
    // The trigger pair was listed under began before the ended pair was added, yet the exit comes
    // first. The order is set by the dispatcher, not by how the events were filled.
    EXPECT_EQ(onCrate->calls, (std::vector<std::string>{"Exit:Ground", "TriggerEnter:Zone"}));
    EXPECT_EQ(onGround->calls, std::vector<std::string>{"Exit:Crate"});
}

// The side's body's object hears about its child colliders' contacts as well.
TEST_F(ContactDispatcherTest, TheBodysObjectHearsItsChildColliders) {
    GameObject* leg = GameObject::Create("Leg");
    leg->transform()->SetParent(crate->transform(), false);
    leg->AddComponent<SphereCollider>();
    ContactProbe* onLeg = Probe(leg);
    ContactPair p = Pair();
    // The collider is now the leg's while bodyB is still the crate's. The two sit on different
    // objects, so both objects are told, each once.
    p.b = leg->GetComponent<Collider>();
    ContactEvents events;
    events.began.push_back(p);
    ContactDispatcher::Dispatch(events);
    EXPECT_EQ(onLeg->calls, std::vector<std::string>{"Enter:Ground"});
    EXPECT_EQ(onCrate->calls, std::vector<std::string>{"Enter:Ground"});
}

TEST_F(ContactDispatcherTest, WhoHearsNothing) {
    struct Case {
        const char* name;
        // Runs on the pair after it is built, as when something changes between the step and the
        // dispatch.
        std::function<void(ContactDispatcherTest&, ContactPair&)> change;
        std::vector<std::string> ground, crate;
    };
    // In the last case a null collider stands for the destroyed side, and even the surviving
    // ground hears nothing, unlike the disabled collider in the first case.
    const Case cases[] = {
        {"a disabled collider has left the world; the other side still hears",
         [](ContactDispatcherTest& t, ContactPair&) { t.crate->GetComponent<Collider>()->SetEnabled(false); },
         {"Enter:Crate"},
         {}},
        {"a disabled component",
         [](ContactDispatcherTest& t, ContactPair&) { t.onGround->SetEnabled(false); },
         {},
         {"Enter:Ground"}},
        {"a destroyed other side", [](ContactDispatcherTest&, ContactPair& p) { p.b = nullptr; }, {}, {}},
    };
    for (const Case& c : cases) {
        onGround->calls.clear();
        onCrate->calls.clear();
        // Undoes what an earlier case disabled. The last case needs no undoing, as it changes only
        // its own pair.
        crate->GetComponent<Collider>()->SetEnabled(true);
        onGround->SetEnabled(true);
        ContactEvents events;
        events.began.push_back(Pair());
        // The change gets the pair stored in the events, not a copy, so clearing p.b reaches the
        // dispatcher.
        c.change(*this, events.began.back());
        ContactDispatcher::Dispatch(events);
        EXPECT_EQ(onGround->calls, c.ground) << c.name;
        EXPECT_EQ(onCrate->calls, c.crate) << c.name;
    }
}

TEST_F(ContactDispatcherTest, AThrowingHookIsLoggedAndTheOthersStillRun) {
    crate->AddComponent<ThrowingProbe>();
    // Added after the throwing component, so its call shows that the exception did not cut the
    // round short.
    ContactProbe* after = Probe(crate);
    LogCapture log;
    ContactEvents events;
    events.began.push_back(Pair());
    ContactDispatcher::Dispatch(events);
    EXPECT_EQ(after->calls, std::vector<std::string>{"Enter:Ground"});
    // One throwing component and one pair give exactly one line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0],
                ::testing::HasSubstr("ThrowingProbe.OnCollisionEnter on /Crate: bad landing"));
}

}  // namespace
