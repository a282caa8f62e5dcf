// Lifecycle order, activation, destroy during loops, and weak handles.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "tests/platform/core/recorder.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

// Steps a small world frame by frame and checks which hooks its components received, and in what
// order. Most tests use Recorder components, which write to one shared journal; a test clears that
// journal just before the change it wants to observe and then compares the lines exactly. Objects
// come from scene JSON or from GameObject::Create while the fixture's world exists. Hooks such as
// Start and the removal of destroyed objects belong to a frame, so they show only after a step,
// while waking, enabling and disabling show at once.
struct LifecycleTest : ::testing::Test {
    World world;
    // The journal outlives any single world, so lines left by an earlier test would otherwise turn
    // up in this test's first exact comparison.
    LifecycleTest() { Journal().clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
};

// Covers the three cases that differ at load: a is active and enabled, b is an enabled component
// on an inactive object, and c is a disabled component on an active object.
Json TwoObjectScene() {
    return Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
        {"name": "B", "active": false, "components": [{"type": "Recorder", "label": "b"}]},
        {"name": "C", "components": [{"type": "Recorder", "label": "c", "enabled": false}]}
    ]})");
}

TEST_F(LifecycleTest, SceneLoadWakesActiveObjectsAndStartsBeforeFirstUpdate) {
    world.LoadSceneFromJson("T", TwoObjectScene());
    // Inactive B and disabled C: B does not wake; C wakes but is not enabled.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "c.Awake"}));
    Frames(1);
    // Start belongs to the first frame, not to the load. The update count of 1 below shows that
    // the same frame also updated a, so Start and the first Update share a frame.
    EXPECT_EQ(Journal().back(), "a.Start");
    Recorder* a = GameObject::Find("A")->GetComponent<Recorder>();
    EXPECT_EQ(a->updates, 1);

    Journal().clear();
    // B is taken by its index among the roots because Find skips inactive objects. Roots follow
    // the order of the JSON, so index 1 is the second entry.
    GameObject* b = world.ActiveScene().roots[1];
    b->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Journal().back(), "b.Start");

    Journal().clear();
    b->SetActive(false);
    b->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.OnDisable", "b.OnEnable"}));  // no second Awake
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    world.LoadSceneFromJson("T", TwoObjectScene());
    // Two frames give c two chances to start or update by mistake; the count must still be 0 after
    // both.
    Frames(2);
    Recorder* c = GameObject::Find("C")->GetComponent<Recorder>();
    EXPECT_EQ(c->updates, 0);
    Journal().clear();
    c->SetEnabled(true);
    Frames(1);
    // Enabling adds no Awake, because c already woke at load. OnEnable comes from SetEnabled and
    // Start from the frame after it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.OnEnable", "c.Start"}));
    EXPECT_EQ(c->updates, 1);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    GameObject* host = GameObject::Create("Host");
    Recorder* spawner = host->AddComponent<Recorder>();
    spawner->label = "s";
    Recorder* child = nullptr;
    spawner->onUpdate = [&](Recorder&) {
        // The null check makes the spawn happen once. Without it the second frame would make
        // another object and point child at it, and the count read after that frame would belong
        // to the newcomer.
        if (!child) {
            child = GameObject::Create("Made")->AddComponent<Recorder>();
            child->label = "m";
        }
    };
    Frames(1);
    // This has to stop the test on failure, since the next lines read through child.
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->updates, 0);  // not visited by the loop it was made in
    Frames(1);
    EXPECT_EQ(child->updates, 1);
    auto& j = Journal();
    // The journal was not cleared and also holds the spawner's lines, so m.Start is searched for
    // instead of being expected at a fixed place.
    auto start = std::find(j.begin(), j.end(), "m.Start");
    ASSERT_NE(start, j.end());
}

// Components with only some of the frame hooks: each hook reaches exactly the components
// that have it, in the order they were added, frame after frame, while others are added,
// switched off and on, and destroyed between them.
class UpdateOnly : public Component {
    SAURHUNT_COMPONENT(UpdateOnly)
public:
    std::string label;
    void Update() override { Journal().push_back(label + ".Update"); }
};
class LateOnly : public Component {
    SAURHUNT_COMPONENT(LateOnly)
public:
    std::string label;
    void LateUpdate() override { Journal().push_back(label + ".Late"); }
};
class FixedOnly : public Component {
    SAURHUNT_COMPONENT(FixedOnly)
public:
    std::string label;
    void FixedUpdate() override { Journal().push_back(label + ".Fixed"); }
};
SAURHUNT_REFLECT(UpdateOnly) {}
SAURHUNT_REFLECT(LateOnly) {}
SAURHUNT_REFLECT(FixedOnly) {}

TEST_F(LifecycleTest, EachFrameHookReachesTheComponentsThatHaveItInTheirOrder) {
    // Works on three unrelated classes that each have a label, and returns the pointer with its
    // own type, so that u2 can be kept for later changes.
    auto add = [](auto* component, const char* label) {
        component->label = label;
        return component;
    };
    GameObject* one = GameObject::Create("One");
    // The late component is added before the update one on purpose: the expected frames still list
    // u1.Update ahead of l1.Late. Kind of hook decides first, and the order of adding only counts
    // within one kind.
    add(one->AddComponent<LateOnly>(), "l1");
    add(one->AddComponent<UpdateOnly>(), "u1");
    GameObject* two = GameObject::Create("Two");
    add(two->AddComponent<FixedOnly>(), "f1");
    UpdateOnly* u2 = add(two->AddComponent<UpdateOnly>(), "u2");
    Frames(2);  // the defaults found and left out
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void()> change;
        Lines frame;  // one frame of 1/60 s: one fixed step
    };
    LateOnly* l2 = nullptr;
    // The cases build on each other and must run in this order. For example "u2 on, One off"
    // undoes the case before it and silences l1, u1 and l2 together, which leaves f1 and u2; "Two
    // destroyed" later removes f1 and u2 and leaves the three on One.
    const Case cases[] = {
        {"as made", [] {}, {"f1.Fixed", "u1.Update", "u2.Update", "l1.Late"}},
        {"one added",
         [&] { l2 = add(one->AddComponent<LateOnly>(), "l2"); },
         {"f1.Fixed", "u1.Update", "u2.Update", "l1.Late", "l2.Late"}},
        {"u2 off", [&] { u2->SetEnabled(false); }, {"f1.Fixed", "u1.Update", "l1.Late", "l2.Late"}},
        {"u2 on, One off",
         [&] {
             u2->SetEnabled(true);
             one->SetActive(false);
         },
         {"f1.Fixed", "u2.Update"}},
        {"One on",
         [&] { one->SetActive(true); },
         {"f1.Fixed", "u1.Update", "u2.Update", "l1.Late", "l2.Late"}},
        {"Two destroyed", [&] { Destroy(two); }, {"u1.Update", "l1.Late", "l2.Late"}},
    };
    for (const Case& c : cases) {
        c.change();
        Frames(1);  // a change made between frames shows in the next
        // The first frame after a change is thrown away, so the expected lines describe a settled
        // frame. In the last case that first frame is also the one at whose end Two is removed.
        Journal().clear();
        Frames(1);
        EXPECT_EQ(Journal(), c.frame) << c.what;
    }
    EXPECT_NE(l2, nullptr);
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsLaterHooksAndRemovesAtEndOfFrame) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Recorder* ra = a->AddComponent<Recorder>();
    Recorder* rb = b->AddComponent<Recorder>();
    ra->label = "a";
    rb->label = "b";
    // One frame passes first so that both components have started; otherwise Start lines would mix
    // with the disable and destroy lines compared below.
    Frames(1);
    // The raw pointer to B must not be used once B is removed, so the handle is what tells whether
    // it is gone.
    Handle<GameObject> handleB(b);
    ra->onUpdate = [&](Recorder& self) {
        // B is destroyed before A here, and the expected teardown follows the order of these
        // calls: both of b's lines come before a's, although A was created first.
        Destroy(b);                  // another object, later in the loop
        Destroy(self.gameObject());  // and itself
    };
    // Counted in the test itself, because rb and its own counter no longer exist when the result
    // is read.
    int bUpdates = 0;
    rb->onUpdate = [&](Recorder&) { ++bUpdates; };
    Journal().clear();
    world.Step(1.0f / 60);
    EXPECT_EQ(bUpdates, 0);  // skipped in the frame it was destroyed
    EXPECT_FALSE(handleB);   // gone after the end of the frame
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndTheirHandlesDie) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("K");
    child->transform()->SetParent(parent->transform());
    Handle<GameObject> hp(parent), hc(child);
    // The transform gets its own handle to show that components die along with their object.
    Handle<Transform> ht(child->transform());
    Destroy(parent);
    EXPECT_TRUE(hc);  // still there until the end of the frame
    world.Step(1.0f / 60);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(ht);
    EXPECT_EQ(hc.Get(), nullptr);
    // The two ways of using a dead handle differ: Get gives null, while the arrow throws. Code
    // that wants to test for a missing object has to use Get or the handle's truth value.
    EXPECT_THROW((void)hc->name, DeadHandleError);
}

TEST_F(LifecycleTest, DeadHandleUseInAHookIsLoggedNotFatal) {
    GameObject* victim = GameObject::Create("Victim");
    Recorder* r = GameObject::Create("User")->AddComponent<Recorder>();
    r->other = victim;
    Destroy(victim);
    // This frame removes the victim and gives r its first update. The failing hook is set only
    // afterwards, so the frame passes without an error.
    Frames(1);
    r->onUpdate = [](Recorder& self) { self.other->SetActive(false); };
    LogCapture log;
    Frames(2);
    // One line for each of the two failing frames. The capture starts after the first frame, so
    // nothing older is counted.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("Recorder.Update on /User"));
    // One update from the quiet frame plus two that failed make 3, so a throwing hook neither
    // stops the later frames nor switches the component off.
    EXPECT_EQ(r->updates, 3);  // the loop went on
}

TEST_F(LifecycleTest, ReferencesInSceneDataResolveAfterEveryObjectExists) {
    // First names an object that is listed after it, so the reference could not be resolved while
    // the entries are read one by one.
    world.LoadSceneFromJson("T", Json::parse(R"({"objects": [
        {"name": "First", "components": [{"type": "Recorder", "other": "/Second/Inner"}]},
        {"name": "Second", "children": [{"name": "Inner"}]}
    ]})"));
    Recorder* r = GameObject::Find("First")->GetComponent<Recorder>();
    ASSERT_TRUE(r->other);
    EXPECT_EQ(r->other->Path(), "/Second/Inner");
}

TEST_F(LifecycleTest, InstantiatedCopyRemapsReferencesInsideTheTree) {
    GameObject* root = GameObject::Create("Enemy");
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetParent(root->transform());
    Recorder* r = root->AddComponent<Recorder>();
    r->other = eye;
    r->label = "orig";
    GameObject* copy = Instantiate(root, Vector3(5, 0, 0), Math::Identity());
    Recorder* rc = copy->GetComponent<Recorder>();
    EXPECT_EQ(copy->name, "Enemy(Clone)");
    EXPECT_EQ(rc->label, "orig");
    ASSERT_TRUE(rc->other);
    // The two eyes are told apart by their parent. A handle copied as it stood would still lead to
    // the original eye, whose parent is root.
    EXPECT_EQ(rc->other->transform()->parent(), copy->transform());  // its own eye
    EXPECT_FLOAT_EQ(copy->transform()->position().x, 5);
}

TEST_F(LifecycleTest, FindByTagAndPathSkipInactiveObjects) {
    world.LoadSceneFromJson("T", Json::parse(R"({"objects": [
        {"name": "Canvas", "children": [{"name": "HUD", "children": [{"name": "Bar", "tag": "bar"}]},
                                        {"name": "Off", "active": false, "tag": "bar"}]}
    ]})"));
    ASSERT_NE(GameObject::Find("/Canvas/HUD/Bar"), nullptr);
    EXPECT_EQ(GameObject::Find("HUD/Bar"), GameObject::Find("/Canvas/HUD/Bar"));
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    // Bar and Off carry the same tag, but only Bar is active, hence 1 and not 2.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("bar").size(), 1u);
}

// Lookups keep their answers between changes: each change below must give the answer a
// fresh walk over every object gives.
TEST_F(LifecycleTest, KeptLookupsFollowEveryChangeToTheObjects) {
    world.LoadSceneFromJson("T", Json::parse(R"({"objects": [
        {"name": "Holder"},
        {"name": "Dino", "tag": "dino", "components": [{"type": "Recorder", "label": "d"}]},
        {"name": "Spare", "tag": "dino", "active": false}
    ]})"));
    GameObject* holder = GameObject::Find("Holder");
    GameObject* dino = GameObject::Find("Dino");
    // Spare starts inactive, which hides it from Find, so it is taken by its index among the
    // roots.
    GameObject* spare = world.ActiveScene().roots[2];
    auto expect = [&](GameObject* byTag, GameObject* byName, Recorder* byType, const char* after) {
        for (int twice = 0; twice < 2; ++twice) {  // the walk, then the kept answer
            EXPECT_EQ(GameObject::FindWithTag("dino"), byTag) << after;
            EXPECT_EQ(GameObject::Find("Dino"), byName) << after;
            EXPECT_EQ(FindObjectOfType<Recorder>(), byType) << after;
        }
    };
    Recorder* first = dino->GetComponent<Recorder>();
    expect(dino, dino, first, "loading");
    // Holder stands before Dino in the scene, so its new Recorder becomes the first match even
    // though it was added later.
    Recorder* earlier = holder->AddComponent<Recorder>();
    expect(dino, dino, earlier, "a component on an earlier object");
    dino->SetActive(false);
    expect(nullptr, nullptr, earlier, "deactivating");
    spare->SetActive(true);
    expect(spare, nullptr, earlier, "activating another");
    holder->SetActive(false);
    expect(spare, nullptr, nullptr, "deactivating the holder");
    dino->SetActive(true);
    // Dino's own flag is on again, but the inactive holder above it still hides it from each of
    // the three lookups.
    dino->transform()->SetParent(holder->transform());
    expect(spare, nullptr, nullptr, "moving under an inactive parent");
    dino->transform()->SetParent(nullptr);
    // Dino and Spare are now both active with the same tag, and Dino is the answer again, so the
    // trip below Holder did not cost it its place. Holder stays inactive, which leaves first as
    // the only Recorder to be found.
    expect(dino, dino, first, "moving out again");
    Destroy(first);
    Frames(1);
    expect(dino, dino, nullptr, "destroying the component");
    Destroy(dino);
    // No frame has passed since Destroy: the lookups must drop the object at once and not at the
    // end of the frame.
    expect(spare, nullptr, nullptr, "destroying the object");
    GameObject* late = GameObject::Create("Dino");
    late->tag = "dino";
    // By tag the answer stays Spare, which is older than the new object; by name only the new one
    // matches.
    expect(spare, late, nullptr, "making another");
}

TEST_F(LifecycleTest, SendMessageReachesEveryReceiverAndReportsNone) {
    GameObject* go = GameObject::Create("M");
    go->AddComponent<Recorder>()->label = "x";
    go->AddComponent<Recorder>()->label = "y";
    Journal().clear();
    go->SendMessage("PingWith", 3);
    // Both receivers sit on one object and answer in the order they were added, and the argument 3
    // arrives as the end of each line.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"x.Ping3", "y.Ping3"}));
    LogCapture log;
    go->SendMessage("Nothing", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(log.Lines().empty());
    go->SendMessage("Nothing");
    EXPECT_TRUE(log.Contains("SendMessage Nothing has no receiver"));
}

}  // namespace
