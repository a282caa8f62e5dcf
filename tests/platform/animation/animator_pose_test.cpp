// What the Animator does to the scene: state-entry behaviours, bones posed afresh each frame
// under code that bends them after animation, bone lookup, enabling, the dump and scene data.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/animation/animation_system.h"
#include "platform/core/dump.h"
#include "tests/platform/animation/animation_fixture.h"

using namespace engine;
using namespace animtest;

namespace {

// Notes every entry and exit with what the animator reported at that moment.
struct Visit {
    // Either "enter" or "exit".
    std::string what;
    // The state the callback was about, copied into a string so that the record does not depend on
    // the info object, which is only passed by reference.
    std::string state;
    // Read from the animator inside the callback, so it tells whether a cross-fade was running at
    // that very moment.
    bool inTransition;
    std::string next;
    // The world's frame number during the call, for comparison with a number read outside a step.
    int64_t frame;
};

class WatchState : public StateMachineBehaviour {
public:
    // In call order and never cleared, so a test can check both how often and in what order the
    // callbacks came. Tests reach it through GetBehaviour.
    std::vector<Visit> visits;
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int layer) override {
        Note("enter", a, info, layer);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo& info, int layer) override {
        Note("exit", a, info, layer);
    }

private:
    void Note(const char* what, Animator& a, const AnimatorStateInfo& info, int layer) {
        EXPECT_EQ(layer, 0);
        // The animator is asked again here instead of trusting the info alone, so a visit also
        // shows how far the transition had got when the callback ran.
        visits.push_back({what, std::string(info.fullName), a.IsInTransition(0),
                          std::string(a.GetNextAnimatorStateInfo(0).fullName), World::Current().frame()});
    }
};
// Without this the name could not be used in the controller texts that WithBehaviours builds.
SAURHUNT_STATE_BEHAVIOUR(WatchState)

// Like the game's attack states: entering clears the flags that led there.
class ClearRun : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool("Run", false); }
};
SAURHUNT_STATE_BEHAVIOUR(ClearRun)

class Throws : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        throw std::runtime_error("stale prey");
    }
};
SAURHUNT_STATE_BEHAVIOUR(Throws)

// Swaps its animator to another controller and goes on using it at once.
class SwapController : public StateMachineBehaviour {
public:
    // The animator creates its behaviours itself, so a test cannot hand one a controller; it
    // leaves it here before the entry. Being static it keeps the controller alive until the test
    // resets it.
    static inline std::shared_ptr<AnimatorController> replacement;
    int calls = 0;
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
        ++calls;
        a.controller = replacement;
        // Only the replacement declares "State", so this works only if the assignment above takes
        // effect at once and not at the next step.
        a.SetInteger("State", 4);
    }
};
SAURHUNT_STATE_BEHAVIOUR(SwapController)

// Bends bones after animation, as the dinosaur controllers do.
class Bender : public Component {
    SAURHUNT_COMPONENT(Bender)
public:
    // The bone can be destroyed while this component lives on, so the handle is looked up every
    // frame and a null is skipped.
    Handle<Transform> bone;
    float degrees = 10;
    // Multiplies onto whatever rotation the bone has now. If nothing poses the bone afresh each
    // frame, the bends add up, and the pose test relies on that.
    void LateUpdate() override {
        if (Transform* t = bone.Get())
            t->SetLocalRotation(t->localRotation() * Math::AngleAxis(degrees, Vector3(1, 0, 0)));
    }
};
SAURHUNT_REFLECT(Bender) {
    // Only the angle is open to scene data; the bone is set from code.
    t.Field("degrees", &Bender::degrees);
}

std::shared_ptr<AnimatorController> WithBehaviours(const std::string& idleBehaviours,
                                                   const std::string& walkBehaviours, float duration) {
    // The behaviour arguments go straight into JSON arrays, so they are quoted names separated by
    // commas, or nothing for an empty list. The duration applies both ways, and 0 switches state
    // within one step. Walk goes back to Idle whenever Run is false, so a test that wants to stay
    // in Walk has to set Run first. Nod has no transition in or out: it is reached only by Play,
    // and then it stays.
    return Controller(R"({"parameters": [{"name": "Run", "type": "bool"}], "states": [
        {"name": "Hero|Idle", "clip": "animation/clips/still.clip.json", "behaviours": [)" +
                      idleBehaviours + R"(]},
        {"name": "Hero|Walk", "clip": "animation/clips/turned.clip.json", "behaviours": [)" +
                      walkBehaviours + R"(]},
        {"name": "Hero|Nod", "clip": "animation/clips/nod.clip.json"}],
        "transitions": [
          {"from": "Hero|Idle", "to": "Hero|Walk", "duration": )" +
                      std::to_string(duration) + R"(, "conditions": [{"parameter": "Run", "mode": "True"}]},
          {"from": "Hero|Walk", "to": "Hero|Idle", "duration": )" +
                      std::to_string(duration) +
                      R"(, "conditions": [{"parameter": "Run", "mode": "False"}]}]})");
}

TEST(StateBehaviour, IsCalledOnceWhenItsStateBecomesNextAndOnExitWhenItIsLeft) {
    World world;
    Rig rig = MakeRig(WithBehaviours("", R"("WatchState")", 0.5f));
    Animator& a = *rig.animator;
    // The behaviour's instance can be fetched before the first step, although no callback has run
    // yet.
    WatchState* watch = a.GetBehaviour<WatchState>();
    ASSERT_NE(watch, nullptr);
    Steps(world, 3);
    EXPECT_TRUE(watch->visits.empty());
    a.SetBool("Run", true);
    // Taken before stepping. The entry must carry this same number, so the fade starts in the
    // first step after SetBool and the counter moves on only after the animators have run.
    int64_t startFrame = world.frame();
    // One second, twice the 0.5 s fade. There is still a single visit, so Walk is not entered
    // again when it turns from next into current.
    Steps(world, 60);
    ASSERT_EQ(watch->visits.size(), 1u);
    EXPECT_EQ(watch->visits[0].what, "enter");
    EXPECT_EQ(watch->visits[0].state, "Hero|Walk");
    EXPECT_EQ(watch->visits[0].frame, startFrame);
    // At the start of the cross-fade: Walk is the next state.
    EXPECT_TRUE(watch->visits[0].inTransition);
    EXPECT_EQ(watch->visits[0].next, "Hero|Walk");

    a.SetBool("Run", false);
    Steps(world, 10);
    EXPECT_EQ(watch->visits.size(), 1u);  // Walk stays current during the fade out
    // With the 10 frames before, this makes 40 frames or 0.67 s, past the 0.5 s fade.
    Steps(world, 30);
    ASSERT_EQ(watch->visits.size(), 2u);
    EXPECT_EQ(watch->visits[1].what, "exit");
    // The exit comes when the fade is over, whereas the entry came when it began.
    EXPECT_FALSE(watch->visits[1].inTransition);
}

TEST(StateBehaviour, TheDefaultStateIsEnteredOnTheFirstFrameAndEachAnimatorHasItsOwnInstance) {
    World world;
    auto controller = WithBehaviours(R"("WatchState")", "", 0);
    Rig one = MakeRig(controller, "One");
    Rig two = MakeRig(controller, "Two");
    WatchState* w1 = one.animator->GetBehaviour<WatchState>();
    WatchState* w2 = two.animator->GetBehaviour<WatchState>();
    ASSERT_NE(w1, nullptr);
    ASSERT_NE(w1, w2);
    EXPECT_TRUE(w1->visits.empty());
    world.Step(kDt);
    ASSERT_EQ(w1->visits.size(), 1u);
    EXPECT_EQ(w1->visits[0].state, "Hero|Idle");
    // A zero-length transition: Idle is left and re-entered in one frame each.
    one.animator->SetBool("Run", true);
    Steps(world, 2);
    one.animator->SetBool("Run", false);
    Steps(world, 2);
    ASSERT_EQ(w1->visits.size(), 3u);
    EXPECT_EQ(w1->visits[1].what, "exit");
    EXPECT_EQ(w1->visits[2].what, "enter");
    // Run was set on the first animator only. Both use one controller object, but parameters and
    // behaviours belong to each animator, so the second has seen just its own first entry.
    EXPECT_EQ(w2->visits.size(), 1u);
}

TEST(StateBehaviour, MayChangeParametersOnEntry) {
    World world;
    // The fade lasts 15 frames, so after a single step Walk is still the next state.
    Rig rig = MakeRig(WithBehaviours("", R"("ClearRun")", 0.25f));
    rig.animator->SetBool("Run", true);
    world.Step(kDt);
    // The entry clears the flag that started the transition, and the transition goes on all the
    // same. Once Walk is current, a false Run would send it back to Idle, so the test looks after
    // one step.
    EXPECT_FALSE(rig.animator->GetBool("Run"));
    EXPECT_TRUE(rig.animator->GetNextAnimatorStateInfo(0).IsName("Hero|Walk"));
}

TEST(StateBehaviour, AnErrorIsLoggedAndTheAnimatorGoesOn) {
    World world;
    // Throws stands first in the list, so a visit noted by WatchState proves that the error does
    // not stop the behaviours after it.
    Rig rig = MakeRig(WithBehaviours("", R"("Throws", "WatchState")", 0));
    LogCapture cap;
    rig.animator->SetBool("Run", true);
    world.Step(kDt);
    EXPECT_EQ(CountLines(cap, "Throws.OnStateEnter in \"Hero|Walk\": stale prey"), 1);
    EXPECT_EQ(rig.animator->GetBehaviour<WatchState>()->visits.size(), 1u);
    // The pose is applied in the same step as the error: the spine already has Walk's yaw of 90.
    EXPECT_LT(AngleTo(rig.spine, 0, 90, 0), 0.1f);
}

TEST(StateBehaviour, MaySwapTheControllerMidCall) {
    World world;
    // The replacement plays the same clip as Walk, so the spine's pose cannot show that the swap
    // happened; the state name can.
    SwapController::replacement = Controller(R"({"parameters": [{"name": "State", "type": "int"}],
        "states": [{"name": "Other|Idle", "clip": "animation/clips/turned.clip.json"}]})");
    // WatchState follows SwapController, so the swap falls in the middle of the calls for one
    // entry, with a behaviour of the old controller still to come.
    Rig rig = MakeRig(WithBehaviours("", R"("SwapController", "WatchState")", 0));
    rig.animator->SetBool("Run", true);
    Steps(world, 3);
    EXPECT_EQ(CurrentName(*rig.animator), "Other|Idle");
    // The value set during the swap survives the steps that follow, so starting the new controller
    // does not reset it afterwards.
    EXPECT_EQ(rig.animator->GetInteger("State"), 4);
    EXPECT_LT(AngleTo(rig.spine, 0, 90, 0), 0.1f);
    // The static would otherwise hold the controller after the test's world is gone.
    SwapController::replacement.reset();
}

TEST(AnimatorPose, BonesArePosedAfreshEachFrameUnderLateUpdateBending) {
    World world;
    Rig rig = MakeRig(WithBehaviours("", "", 0));
    GameObject* bender = GameObject::Create("Bender");
    // One Bender for each bone, all on a separate object. The three bones stand for the three
    // cases: keyed by the current clip, keyed only by another clip, and keyed by none.
    for (Transform* bone : {rig.spine, rig.head, rig.tail}) {
        Bender* b = bender->AddComponent<Bender>();
        b->bone = bone;
    }
    // At 10 degrees a frame, 30 frames come to 300 degrees on a bone that is not posed again,
    // against 10 on one that is.
    Steps(world, 30);
    // Idle keys the spine: one frame's bend on a fresh pose.
    EXPECT_LT(AngleTo(rig.spine, 10, 0, 0), 0.1f);
    // Only Nod keys the head; outside Nod it is put back to its own pose each frame.
    EXPECT_LT(AngleTo(rig.head, 10, 0, 0), 0.1f);
    // No clip keys the tail: the animator leaves it alone and the bends add up.
    EXPECT_LT(AngleTo(rig.tail, 300, 0, 0), 0.1f);

    rig.animator->Play("Hero|Nod");
    Steps(world, 15);  // a quarter of the nod: 15 degrees, plus one bend
    EXPECT_LT(AngleTo(rig.head, 25, 0, 0), 0.1f);
}

TEST(AnimatorPose, ADestroyedBoneIsFoundAgainByItsPath) {
    World world;
    Rig rig = MakeRig(WithBehaviours("", "", 0));
    // Run has to be true as well as Walk being played, since a false Run would lead back to Idle
    // at once.
    rig.animator->SetBool("Run", true);  // Walk, and it stays
    rig.animator->Play("Hero|Walk");
    world.Step(kDt);
    Destroy(rig.spine->gameObject());
    // A step with the bone gone: the animator has to get through it without using the destroyed
    // transform.
    world.Step(kDt);
    // The same name under the same parent gives the same path, root/spine, which is how the
    // animator finds it again.
    Transform* fresh = Child(rig.root, "spine");
    // A roll that Walk's pose does not have, so a yaw of 90 afterwards must have been written by
    // the animator.
    fresh->SetLocalRotation(Math::Euler(0, 0, 33));
    world.Step(kDt);
    EXPECT_LT(AngleTo(fresh, 0, 90, 0), 0.1f);
}

TEST(AnimatorPose, AMissingBoneIsReportedOnceAndTheOthersArePosed) {
    World world;
    Rig rig = MakeRig(WithBehaviours("", "", 0));
    Destroy(rig.head->gameObject());
    // Opened before the first step, so that the first report is counted too.
    LogCapture cap;
    rig.animator->Play("Hero|Nod");
    // Ten frames in which the clip wants the head, but only one line: the report must not repeat
    // with every pose.
    Steps(world, 10);
    EXPECT_EQ(CountLines(cap, "no bone \"root/spine/head\""), 1);
    rig.animator->SetBool("Run", true);  // Walk, and it stays
    rig.animator->SetBool("Run", true);
    rig.animator->Play("Hero|Walk");
    world.Step(kDt);
    // The spine is still posed, so a missing bone does not spoil the animator for the clips that
    // do not need it.
    EXPECT_LT(AngleTo(rig.spine, 0, 90, 0), 0.1f);
}

TEST(AnimatorPose, OnlyEnabledAnimatorsOnActiveObjectsAdvanceAndPose) {
    World world;
    Rig rig = MakeRig(WithBehaviours("", "", 0));
    rig.animator->SetBool("Run", true);  // Walk, and it stays
    rig.animator->Play("Hero|Walk");
    world.Step(kDt);
    ASSERT_EQ(world.GetSystem<AnimationSystem>().animatorCount(), 1u);
    float before = rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;

    rig.animator->SetEnabled(false);
    // A running animator would overwrite this with Walk's yaw of 90, so finding it unchanged shows
    // that the bones were left alone.
    rig.spine->SetLocalRotation(Math::Euler(5, 0, 0));
    Steps(world, 10);
    // Disabling freezes the state's time; it does not reset it.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    EXPECT_LT(AngleTo(rig.spine, 5, 0, 0), 0.1f);
    EXPECT_EQ(world.GetSystem<AnimationSystem>().animatorCount(), 0u);

    rig.animator->SetEnabled(true);
    // The other half of the rule: the component is enabled again, but its object is inactive, and
    // time must stand still just the same.
    rig.hero->SetActive(false);
    Steps(world, 10);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);

    rig.hero->SetActive(true);
    world.Step(kDt);
    // The time moves on from the frozen value and the animator is still in Walk, so neither kind
    // of pause loses the state.
    EXPECT_GT(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    EXPECT_LT(AngleTo(rig.spine, 0, 90, 0), 0.1f);
}

TEST(AnimatorPose, ADestroyedAnimatorLeavesTheSystem) {
    World world;
    Rig rig = MakeRig(WithBehaviours("", "", 0));
    world.Step(kDt);
    Destroy(rig.hero);
    world.Step(kDt);
    EXPECT_EQ(world.GetSystem<AnimationSystem>().animatorCount(), 0u);
    // One more step after the removal; it has no check of its own, but it must run without
    // reaching for the destroyed animator.
    world.Step(kDt);
}

// The pointer leads into the object passed in, so the caller has to keep that alive, as the dump
// test does with its local entry. Null means that the object has no Animator.
const Json* AnimatorEntry(const Json& object) {
    for (const auto& c : object["components"])
        if (c["type"] == "Animator") return &c;
    return nullptr;
}

TEST(AnimatorDump, ShowsStatesTimeAndEveryParameter) {
    World world;
    Rig rig = MakeRig(WithBehaviours("", "", 0.5f));
    rig.animator->SetBool("Run", true);
    Steps(world, 2);
    Json entry = DumpObject(*rig.hero);
    const Json* a = AnimatorEntry(entry);
    ASSERT_NE(a, nullptr) << entry.dump(2);
    EXPECT_EQ((*a)["currentState"], "Hero|Idle");
    EXPECT_EQ((*a)["nextState"], "Hero|Walk");
    EXPECT_EQ((*a)["inTransition"], true);
    // Two steps of 1/60 s in a clip of one second give 2/60, about 0.033. Idle remains the current
    // state during the fade, so this is its time and not Walk's.
    EXPECT_NEAR((*a)["normalizedTime"].get<float>(), 2.0f / 60, 1e-3f);
    EXPECT_GT((*a)["transitionTime"].get<float>(), 0.0f);
    // The whole object is compared, so an extra parameter in the dump would fail as well.
    EXPECT_EQ((*a)["parameters"], Json({{"Run", true}}));
    EXPECT_EQ((*a)["controller"], "test.controller.json");
    EXPECT_EQ((*a)["enabled"], true);
}

TEST(AnimatorScene, LoadsFromSceneDataAndAScriptStyleSetFiresTheTransition) {
    World world;
    world.LoadSceneNow("AnimationCheck");
    GameObject* hero = GameObject::Find("/Hero");
    ASSERT_NE(hero, nullptr);
    Animator* a = hero->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->controller, nullptr);
    Steps(world, 10);
    EXPECT_EQ(CurrentName(*a), "Check|Idle");
    // What the runner's `set /Hero Animator.parameters {"Wave": true}` does.
    LoadContext ctx;
    // The values go in by the field's reflected name and arrive as parameters, so data can drive a
    // transition exactly as SetBool does.
    SetField(*a, "parameters", Json::parse(R"({"Wave": true})"), ctx);
    EXPECT_TRUE(a->GetBool("Wave"));
    // One second, enough for the transition to have ended, as the check that none is running
    // demands.
    Steps(world, 60);
    EXPECT_EQ(CurrentName(*a), "Check|Wave");
    EXPECT_FALSE(a->IsInTransition(0));
    // Wave sweeps the spine: the bone under the scene's object moves.
    Transform* spine = hero->transform()->Find("root/spine");
    ASSERT_NE(spine, nullptr);
    // Wave keeps turning the spine, so the exact angle depends on the time; it is enough that the
    // bone has left its rest rotation.
    EXPECT_GT(Math::Angle(spine->localRotation(), Math::Identity()), 1.0f);
}

TEST(AnimatorScene, SettingParametersSkipsUnknownNamesAndWrongValuesWithOneLineEach) {
    World world;
    Rig rig = MakeRig(WithBehaviours("", "", 0));
    LogCapture cap;
    LoadContext ctx;
    // The same bad write three times, yet one line for each mistake, so a script that repeats it
    // every frame does not flood the log.
    for (int i = 0; i < 3; ++i)
        SetField(*rig.animator, "parameters", Json::parse(R"({"Fly": true, "Run": 3})"), ctx);
    EXPECT_EQ(CountLines(cap, "\"Fly\""), 1);
    EXPECT_EQ(CountLines(cap, "\"Run\" is of type bool; value 3 ignored"), 1);
    // The 3 is dropped, not converted to true, and the parameter keeps its old value.
    EXPECT_FALSE(rig.animator->GetBool("Run"));
}

}  // namespace
