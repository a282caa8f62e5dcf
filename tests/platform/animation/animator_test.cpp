// The Animator's state machine as game code sees it: conditions, triggers, exit times,
// cross-fades, normalised time, any-state transitions and parameter misuse.
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/animation/animation_fixture.h"

using namespace engine;
using namespace animtest;

namespace {

// The fragment has no opening brace and no trailing comma: each user puts "{" in front and must
// start whatever follows with a comma. No defaults are declared, and the tests rely on the
// starting values, "Run" false and "State" 0.
const char* const kParameters = R"("parameters": [
    {"name": "State", "type": "int"}, {"name": "Run", "type": "bool"}, {"name": "Speed", "type": "float"},
    {"name": "Jump", "type": "trigger"}, {"name": "Dead", "type": "bool"}])";

// Idle and Walk, with the transitions given.
std::shared_ptr<AnimatorController> IdleWalk(const std::string& transitions,
                                             const std::string& extraStates = "") {
    // The two arguments are spliced in differently. extraStates lands directly after Walk's entry,
    // so it must begin with a comma, while transitions fills its own array and must not. Leaving
    // extraStates empty still gives valid JSON.
    return Controller(std::string("{") + kParameters + R"(, "defaultState": "Hero|Idle", "states": [
        {"name": "Hero|Idle", "clip": "animation/clips/still.clip.json"},
        {"name": "Hero|Walk", "clip": "animation/clips/turned.clip.json"})" +
                      extraStates + R"(], "transitions": [)" + transitions + "]}");
}

// The condition text is the inside of a "conditions" array, so one case can hold several objects
// separated by commas. The set callback may be null, which leaves every parameter at its starting
// value.
struct ConditionCase {
    const char* name;
    const char* condition;
    std::function<void(Animator&)> set;
    bool fires;
};

class Condition : public ::testing::TestWithParam<ConditionCase> {};

// The transition has neither an exit time nor a duration, so its conditions alone decide, and one
// step is enough for the current state to become Walk.
TEST_P(Condition, DecidesWhetherTheTransitionFires) {
    const ConditionCase& c = GetParam();
    World world;
    Rig rig = MakeRig(IdleWalk(std::string(R"({"from": "Hero|Idle", "to": "Hero|Walk", "conditions": [)") +
                               c.condition + "]}"));
    // Calling an empty std::function throws, so cases built with nullptr must be skipped here.
    if (c.set) c.set(*rig.animator);
    world.Step(kDt);
    EXPECT_EQ(CurrentName(*rig.animator), c.fires ? "Hero|Walk" : "Hero|Idle");
}

// Greater and Less are strict: "State" at 2 against a value of 2 fires neither. The float edge
// uses 0.5 because binary floating point holds it exactly, so the equality is real and not a
// matter of rounding. Trigger conditions carry no mode. Case names become part of the test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Condition,
    ::testing::Values(
        ConditionCase{"IntEqualsHit", R"({"parameter": "State", "mode": "Equals", "value": 2})",
                      [](Animator& a) { a.SetInteger("State", 2); }, true},
        ConditionCase{"IntEqualsMiss", R"({"parameter": "State", "mode": "Equals", "value": 2})",
                      [](Animator& a) { a.SetInteger("State", 3); }, false},
        ConditionCase{"IntNotEqualsHit", R"({"parameter": "State", "mode": "NotEquals", "value": 2})",
                      [](Animator& a) { a.SetInteger("State", 5); }, true},
        ConditionCase{"IntNotEqualsMiss", R"({"parameter": "State", "mode": "NotEquals", "value": 2})",
                      [](Animator& a) { a.SetInteger("State", 2); }, false},
        ConditionCase{"IntGreaterHit", R"({"parameter": "State", "mode": "Greater", "value": 2})",
                      [](Animator& a) { a.SetInteger("State", 3); }, true},
        ConditionCase{"IntGreaterEdge", R"({"parameter": "State", "mode": "Greater", "value": 2})",
                      [](Animator& a) { a.SetInteger("State", 2); }, false},
        ConditionCase{"IntLessHit", R"({"parameter": "State", "mode": "Less", "value": 2})",
                      [](Animator& a) { a.SetInteger("State", -1); }, true},
        ConditionCase{"IntLessEdge", R"({"parameter": "State", "mode": "Less", "value": 2})",
                      [](Animator& a) { a.SetInteger("State", 2); }, false},
        ConditionCase{"BoolTrueHit", R"({"parameter": "Run", "mode": "True"})",
                      [](Animator& a) { a.SetBool("Run", true); }, true},
        ConditionCase{"BoolTrueMiss", R"({"parameter": "Run", "mode": "True"})", nullptr, false},
        ConditionCase{"BoolFalseHit", R"({"parameter": "Run", "mode": "False"})", nullptr, true},
        ConditionCase{"BoolFalseMiss", R"({"parameter": "Run", "mode": "False"})",
                      [](Animator& a) { a.SetBool("Run", true); }, false},
        ConditionCase{"FloatGreaterHit", R"({"parameter": "Speed", "mode": "Greater", "value": 0.5})",
                      [](Animator& a) { a.SetFloat("Speed", 0.6f); }, true},
        ConditionCase{"FloatGreaterEdge", R"({"parameter": "Speed", "mode": "Greater", "value": 0.5})",
                      [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        ConditionCase{"FloatLessHit", R"({"parameter": "Speed", "mode": "Less", "value": 0.5})",
                      [](Animator& a) { a.SetFloat("Speed", 0.4f); }, true},
        ConditionCase{"FloatLessEdge", R"({"parameter": "Speed", "mode": "Less", "value": 0.5})",
                      [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        ConditionCase{"TriggerSet", R"({"parameter": "Jump"})", [](Animator& a) { a.SetTrigger("Jump"); },
                      true},
        ConditionCase{"TriggerReset", R"({"parameter": "Jump"})",
                      [](Animator& a) {
                          // Both calls come before the first step, so the state machine never gets
                          // to evaluate the trigger while it is set.
                          a.SetTrigger("Jump");
                          a.ResetTrigger("Jump");
                      },
                      false},
        ConditionCase{
            "AllMustHold",
            R"({"parameter": "Run", "mode": "True"}, {"parameter": "State", "mode": "Equals", "value": 1})",
            [](Animator& a) { a.SetBool("Run", true); }, false},
        ConditionCase{
            "AllHold",
            R"({"parameter": "Run", "mode": "True"}, {"parameter": "State", "mode": "Equals", "value": 1})",
            [](Animator& a) {
                // The case before sets only "Run" and leaves "State" at 0, which fails Equals 1.
                // Together the two cases show that conditions are joined by "and".
                a.SetBool("Run", true);
                a.SetInteger("State", 1);
            },
            true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AnimatorTrigger, StaysSetUntilATransitionUsesItAndIsConsumedByIt) {
    World world;
    // "Jump" guards both directions, so a trigger that outlived the first transition would send
    // Walk straight back to Idle. "Run" guards only the way out, which lets the test hold the
    // trigger pending.
    Rig rig = MakeRig(IdleWalk(R"(
        {"from": "Hero|Idle", "to": "Hero|Walk", "conditions": [{"parameter": "Jump"}, {"parameter": "Run", "mode": "True"}]},
        {"from": "Hero|Walk", "to": "Hero|Idle", "conditions": [{"parameter": "Jump"}]})"));
    Animator& a = *rig.animator;
    a.SetTrigger("Jump");
    // The trigger must survive several evaluations in which its own condition holds but the
    // transition as a whole does not fire.
    Steps(world, 5);
    EXPECT_EQ(CurrentName(a), "Hero|Idle");
    // GetBool also reads a trigger, and reading does not clear it: the transition below still
    // finds it set.
    EXPECT_TRUE(a.GetBool("Jump"));  // waiting for "Run"
    a.SetBool("Run", true);
    Steps(world, 5);
    // One trigger, one transition: it does not carry on back to Idle.
    EXPECT_EQ(CurrentName(a), "Hero|Walk");
    // The state name alone would not prove consumption. A trigger left set could bounce Walk,
    // Idle, Walk, Idle, Walk over the five steps and also end in Walk, so the flag itself is
    // checked.
    EXPECT_FALSE(a.GetBool("Jump"));
    a.SetTrigger("Jump");
    // A single step is taken so that the result shows this one transition and nothing after it.
    world.Step(kDt);
    EXPECT_EQ(CurrentName(a), "Hero|Idle");
}

// The transition has no conditions, so reaching the exit time is enough. The sweep clip lasts 1 s
// and a step is 1/60 s, so 0.75 falls on step 45. The checks sit at steps 44 and 46 because at 45
// the rounding of the summed steps could decide the result.
TEST(AnimatorExitTime, ANonLoopingStateLeavesOnceItsExitTimeIsReached) {
    World world;
    Rig rig =
        MakeRig(Controller(std::string("{") + kParameters + R"(, "defaultState": "Hero|Jump", "states": [
        {"name": "Hero|Idle", "clip": "animation/clips/still.clip.json"},
        {"name": "Hero|Jump", "clip": "animation/clips/sweep.clip.json", "loop": false}],
        "transitions": [{"from": "Hero|Jump", "to": "Hero|Idle", "exitTime": 0.75}]})"));
    Steps(world, 44);  // 0.733 of the clip
    EXPECT_EQ(CurrentName(*rig.animator), "Hero|Jump");
    Steps(world, 2);  // 0.767
    EXPECT_EQ(CurrentName(*rig.animator), "Hero|Idle");
}

// For a looping state an exit time below one comes round again in each cycle, here at 0.5, 1.5 and
// so on. The conditions have to hold when the point is passed; becoming true later in the cycle is
// not enough.
TEST(AnimatorExitTime, ALoopingStateOffersItsExitOncePerCycle) {
    World world;
    Rig rig = MakeRig(IdleWalk(
        R"({"from": "Hero|Idle", "to": "Hero|Walk", "exitTime": 0.5, "conditions": [{"parameter": "Run", "mode": "True"}]})"));
    Animator& a = *rig.animator;
    Steps(world, 42);  // 0.7: the first exit point has passed without "Run"
    a.SetBool("Run", true);
    // 84 steps in all make 84 / 60 = 1.4 cycles. "Run" has been true since 0.7, yet no exit point
    // lies between 0.7 and 1.4, so the state must stay.
    Steps(world, 42);  // 1.4
    EXPECT_EQ(CurrentName(a), "Hero|Idle");
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.4f, 1e-3f);
    // 93 steps make 1.55 cycles, which puts 1.5 inside this stretch with "Run" already true.
    Steps(world, 9);  // 1.55: the second exit point has passed
    EXPECT_EQ(CurrentName(a), "Hero|Walk");
}

// An exit time of 2.0 is compared with the total cycle count, not with the position inside a
// cycle. After 110 steps the count is 1.83 and Idle stays; after 125 it is 2.08 and the state has
// changed.
TEST(AnimatorExitTime, AnExitTimeAboveOneWaitsForThatManyCycles) {
    World world;
    Rig rig = MakeRig(IdleWalk(R"({"from": "Hero|Idle", "to": "Hero|Walk", "exitTime": 2.0})"));
    Steps(world, 110);
    EXPECT_EQ(CurrentName(*rig.animator), "Hero|Idle");
    Steps(world, 15);
    EXPECT_EQ(CurrentName(*rig.animator), "Hero|Walk");
}

TEST(AnimatorCrossFade, BlendsTheBonesByTheTransitionsProgress) {
    World world;
    Rig rig = MakeRig(IdleWalk(
        R"({"from": "Hero|Idle", "to": "Hero|Walk", "duration": 0.5, "conditions": [{"parameter": "Run", "mode": "True"}]})"));
    Animator& a = *rig.animator;
    // This step runs with "Run" still false, to pin down what the queries return outside a fade:
    // no transition, and an info with an empty name for the next state.
    world.Step(kDt);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).fullName.empty());
    a.SetBool("Run", true);
    // The step that starts the fade adds no progress to it. That is why exactly 15 more steps give
    // 0.25 s below, and not 16.
    world.Step(kDt);  // the cross-fade starts
    ASSERT_TRUE(a.IsInTransition(0));
    // While a fade runs, the source remains the current state and the destination is reported as
    // the next one. They swap over only when the fade ends.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Hero|Idle"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Hero|Walk"));
    EXPECT_FLOAT_EQ(a.GetAnimatorTransitionInfo(0).duration, 0.5f);

    Steps(world, 15);  // 0.25 s of 0.5
    EXPECT_NEAR(a.GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-3f);
    // Idle leaves the spine at yaw 0 and Walk holds it at 90, so halfway through the fade it
    // should stand at 45.
    EXPECT_LT(AngleTo(rig.spine, 0, 45, 0), 0.1f);
    // Idle keys no root position, so the root blends from its own pose (y = 0) to Walk's y = 2.
    EXPECT_NEAR(rig.root->localPosition().y, 1.0f, 1e-3f);
    // Both states advance during the fade: Walk's cycle is 2 s.
    EXPECT_NEAR(a.GetNextAnimatorStateInfo(0).normalizedTime, 0.125f, 1e-3f);

    // The fade is complete 30 steps after it began; the 31st is a margin so that rounding in the
    // summed time cannot leave it unfinished.
    Steps(world, 16);
    EXPECT_FALSE(a.IsInTransition(0));
    // Once the fade is over the transition info reads zero again instead of keeping its last
    // progress.
    EXPECT_EQ(a.GetAnimatorTransitionInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(CurrentName(a), "Hero|Walk");
    // Walk keeps the time it gathered during the fade and does not restart when it becomes
    // current: 31 steps are 0.517 s, or 0.258 of its 2 s cycle.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 31.0f / 60 / 2, 2e-3f);
    EXPECT_LT(AngleTo(rig.spine, 0, 90, 0), 0.1f);
    EXPECT_NEAR(rig.root->localPosition().y, 2.0f, 1e-4f);
}

TEST(AnimatorCrossFade, ANormalisedDurationIsAFractionOfTheSourceStatesCycle) {
    World world;
    // Walk's cycle is 2 s, so a quarter of it is 0.5 s.
    Rig rig =
        MakeRig(Controller(std::string("{") + kParameters + R"(, "defaultState": "Hero|Walk", "states": [
        {"name": "Hero|Idle", "clip": "animation/clips/still.clip.json"},
        {"name": "Hero|Walk", "clip": "animation/clips/turned.clip.json"}],
        "transitions": [{"from": "Hero|Walk", "to": "Hero|Idle", "duration": 0.25, "fixedDuration": false,
                         "conditions": [{"parameter": "Run", "mode": "False"}]}]})"));
    // The condition asks for "Run" to be false, which it is from the start, so the very first step
    // begins the fade.
    world.Step(kDt);
    ASSERT_TRUE(rig.animator->IsInTransition(0));
    // The duration is reported in seconds even when the controller gives it as a fraction: 0.25 of
    // 2 s is 0.5.
    EXPECT_FLOAT_EQ(rig.animator->GetAnimatorTransitionInfo(0).duration, 0.5f);
    // 15 steps are 0.25 s, half of the fade, so the spine has come from Walk's 90 degrees down to
    // 45.
    Steps(world, 15);
    EXPECT_LT(AngleTo(rig.spine, 0, 45, 0), 0.1f);
}

// The any-state transition is listed first and its condition becomes true in mid-fade, so it would
// win if transitions were tried at all while a fade runs.
TEST(AnimatorCrossFade, NoOtherTransitionInterruptsARunningFade) {
    World world;
    Rig rig = MakeRig(IdleWalk(R"(
        {"from": "any", "to": "Hero|Idle", "conditions": [{"parameter": "Dead", "mode": "True"}]},
        {"from": "Hero|Idle", "to": "Hero|Walk", "duration": 0.5, "conditions": [{"parameter": "Run", "mode": "True"}]})"));
    Animator& a = *rig.animator;
    a.SetBool("Run", true);
    world.Step(kDt);
    ASSERT_TRUE(a.IsInTransition(0));
    a.SetBool("Dead", true);
    // Clearing "Run" shows that a fade already under way no longer depends on its condition. It
    // also keeps Idle from leaving for Walk again after the any-state transition has returned
    // there.
    a.SetBool("Run", false);
    // Ten steps are 0.167 s of the 0.5 s fade, well inside it.
    Steps(world, 10);
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Hero|Walk"));
    // This brings the total to 35 steps since the fade began. It needs 30, which leaves a few for
    // the any-state transition, itself without a duration, to act.
    Steps(world, 25);
    // The fade ended in Walk; the any-state transition then takes over.
    EXPECT_EQ(CurrentName(a), "Hero|Idle");
}

// The expected time is frames / 60 times the speeds, since the sweep clip lasts 1 s. No case
// changes both speeds at once.
struct TimeCase {
    const char* name;
    bool loop;
    float stateSpeed;
    float animatorSpeed;
    int frames;
    float normalizedTime;
    float spineYaw;  // sweep turns the spine 0..90 over a cycle
};

class NormalisedTime : public ::testing::TestWithParam<TimeCase> {};

// The whole part of the normalised time counts cycles and the fraction picks the pose. A looping
// state at 2.5 poses at 0.5, yaw 45, while a non-looping one also counts to 2.5 but is held at the
// end of the clip, yaw 90.
TEST_P(NormalisedTime, CountsCyclesAndPosesWithinTheCycle) {
    const TimeCase& c = GetParam();
    World world;
    // The controller names no default state and no parameters; its only state is the one it starts
    // in. The state's speed travels through the JSON, unlike the Animator's own speed, which is a
    // field set on the object.
    Rig rig = MakeRig(Controller(
        std::string(
            R"({"states": [{"name": "Hero|Sweep", "clip": "animation/clips/sweep.clip.json", "loop": )") +
        (c.loop ? "true" : "false") + R"(, "speed": )" + std::to_string(c.stateSpeed) + "}]}"));
    // This must be set before the first step, or the frames already run would count at the default
    // speed.
    rig.animator->speed = c.animatorSpeed;
    Steps(world, c.frames);
    AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, c.normalizedTime, 1e-3f);
    // The length stays at the clip's 1 s whatever the speeds, including the case that doubles the
    // state's speed.
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_EQ(info.loop, c.loop);
    EXPECT_LT(AngleTo(rig.spine, 0, c.spineYaw, 0), 0.2f);
}

// Worked through: speed 2 for 75 frames is 1.25 s times 2, and speed 0.5 for 300 frames is 5 s
// times 0.5, both 2.5 cycles. At speed 0 neither time nor pose moves from the start.
INSTANTIATE_TEST_SUITE_P(Cases, NormalisedTime,
                         ::testing::Values(TimeCase{"HalfCycle", true, 1, 1, 30, 0.5f, 45},
                                           TimeCase{"TwoAndAHalfCycles", true, 1, 1, 150, 2.5f, 45},
                                           TimeCase{"NonLoopingKeepsCountingButHoldsTheLastPose", false, 1, 1,
                                                    150, 2.5f, 90},
                                           TimeCase{"StateSpeedDoubles", true, 2, 1, 75, 2.5f, 45},
                                           TimeCase{"AnimatorSpeedHalves", true, 1, 0.5f, 300, 2.5f, 45},
                                           TimeCase{"AnimatorSpeedZeroHolds", true, 1, 0, 30, 0.0f, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AnimatorAnyState, FiresFromEveryStateAndIsTriedFirst) {
    World world;
    // The ordinary transition is listed before the any-state one, so when both can fire, list
    // order would favour Walk. Ending in Die shows that any-state transitions come first
    // regardless.
    auto controller =
        IdleWalk(R"(
        {"from": "Hero|Idle", "to": "Hero|Walk", "conditions": [{"parameter": "Run", "mode": "True"}]},
        {"from": "any", "to": "Hero|Die", "conditions": [{"parameter": "Dead", "mode": "True"}]})",
                 R"(, {"name": "Hero|Die", "clip": "animation/clips/still.clip.json", "loop": false})");
    Rig both = MakeRig(controller, "Both");
    both.animator->SetBool("Run", true);
    both.animator->SetBool("Dead", true);
    world.Step(kDt);
    EXPECT_EQ(CurrentName(*both.animator), "Hero|Die");

    // The second rig is first moved to Walk, so that the any-state transition is seen firing from
    // a state other than the default one. Both rigs share one controller but keep their own
    // parameters and state.
    Rig walker = MakeRig(controller, "Walker");
    walker.animator->SetBool("Run", true);
    world.Step(kDt);
    ASSERT_EQ(CurrentName(*walker.animator), "Hero|Walk");
    walker.animator->SetBool("Dead", true);
    world.Step(kDt);
    EXPECT_EQ(CurrentName(*walker.animator), "Hero|Die");
}

TEST(AnimatorAnyState, DoesNotRestartItsOwnDestinationUnlessAllowed) {
    World world;
    // Both controllers have a single state that is also the any-state destination, so the flag is
    // the only difference between them.
    auto make = [](bool toSelf) {
        return Controller(std::string("{") + kParameters +
                          R"(, "states": [{"name": "Hero|Die", "clip": "animation/clips/sweep.clip.json"}],
            "transitions": [{"from": "any", "to": "Hero|Die", "conditions": [{"parameter": "Run", "mode": "True"}],
                             "canTransitionToSelf": )" +
                          (toSelf ? "true" : "false") + "}]}");
    };
    Rig stays = MakeRig(make(false), "Stays");
    Rig restarts = MakeRig(make(true), "Restarts");
    // Thirty steps bring both to 0.5, far enough from zero for a restart to show.
    Steps(world, 30);
    stays.animator->SetBool("Run", true);
    restarts.animator->SetBool("Run", true);
    // Just one step is taken because "Run" stays true. The first rig moves on to 31 / 60, while
    // the second re-enters its state and reads 0, as the step that enters a state does not advance
    // it.
    world.Step(kDt);
    EXPECT_NEAR(stays.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 31.0f / 60, 1e-3f);
    EXPECT_NEAR(restarts.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-3f);
}

TEST(AnimatorPlay, JumpsToAStateAtOnceAndIgnoresUnknownNames) {
    World world;
    // Walk's way out lies at five cycles, far beyond anything this test reaches, so only Play can
    // change the state.
    Rig rig = MakeRig(IdleWalk(R"({"from": "Hero|Walk", "to": "Hero|Idle", "exitTime": 5})"));
    world.Step(kDt);
    // The checks follow without a step in between: Play changes the state within the call, and its
    // last argument is the normalised time to start from.
    rig.animator->Play("Hero|Walk", 0, 0.5f);
    EXPECT_EQ(CurrentName(*rig.animator), "Hero|Walk");
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // The capture starts after the successful Play, so the count covers the unknown name only.
    LogCapture cap;
    rig.animator->Play("Hero|Fly");
    EXPECT_EQ(CurrentName(*rig.animator), "Hero|Walk");
    EXPECT_EQ(CountLines(cap, "\"Hero|Fly\""), 1);
}

TEST(AnimatorParameters, AMissingNameLogsOncePerAnimatorAndIsIgnored) {
    World world;
    auto controller = IdleWalk(
        R"({"from": "Hero|Idle", "to": "Hero|Walk", "conditions": [{"parameter": "Run", "mode": "True"}]})");
    Rig one = MakeRig(controller, "One");
    Rig two = MakeRig(controller, "Two");
    LogCapture cap;
    // Setters and getters are mixed and repeated over 30 frames on purpose: the single log line is
    // per name and per Animator, not per call, per method or per frame. Getters on a missing name
    // return zero or false.
    for (int i = 0; i < 30; ++i) {
        one.animator->SetBool("Nope", true);
        EXPECT_EQ(one.animator->GetInteger("Nope"), 0);
        EXPECT_FALSE(one.animator->GetBool("Nope"));
        EXPECT_EQ(one.animator->GetFloat("Nope"), 0.0f);
        two.animator->SetInteger("Nope", 4);
        one.animator->SetTrigger("Other");
        world.Step(kDt);
    }
    // One line from each Animator, although they share a controller. The next two checks tell them
    // apart by the object name in the message.
    EXPECT_EQ(CountLines(cap, "\"Nope\""), 2);
    EXPECT_EQ(CountLines(cap, "/One: no parameter \"Nope\" in test.controller.json"), 1);
    EXPECT_EQ(CountLines(cap, "/Two: no parameter \"Nope\""), 1);
    EXPECT_EQ(CountLines(cap, "\"Other\""), 1);
    EXPECT_EQ(CurrentName(*one.animator), "Hero|Idle");
    EXPECT_FALSE(one.animator->HasParameter("Nope"));
    EXPECT_TRUE(one.animator->HasParameter("Run"));
}

TEST(AnimatorParameters, AValueOfTheWrongKindLogsOnceAndLeavesTheParameter) {
    World world;
    Rig rig = MakeRig(IdleWalk(
        R"({"from": "Hero|Idle", "to": "Hero|Walk", "conditions": [{"parameter": "Run", "mode": "True"}]})"));
    LogCapture cap;
    for (int i = 0; i < 5; ++i) {
        // Values are not converted between kinds: an int 1 does not become true, and 2.5 is not
        // cut to 2. The calls are refused and the parameters keep their starting values.
        rig.animator->SetInteger("Run", 1);
        rig.animator->SetFloat("State", 2.5f);
    }
    EXPECT_EQ(CountLines(cap, "\"Run\" is of type bool, not int"), 1);
    EXPECT_EQ(CountLines(cap, "\"State\" is of type int, not float"), 1);
    EXPECT_FALSE(rig.animator->GetBool("Run"));
    EXPECT_EQ(rig.animator->GetInteger("State"), 0);
    // Had the int been accepted as true, this step would have moved the state to Walk.
    world.Step(kDt);
    EXPECT_EQ(CurrentName(*rig.animator), "Hero|Idle");
}

TEST(AnimatorParameters, StartAtTheirDefaults) {
    World world;
    // This controller brings its own parameters, with defaults that differ from zero and false, so
    // a default that was not applied would show. The values are read before any step has run.
    Rig rig = MakeRig(Controller(R"({"parameters": [{"name": "State", "type": "int", "default": 7},
        {"name": "Onground", "type": "bool", "default": true}, {"name": "Blend", "type": "float", "default": 0.25}],
        "states": [{"name": "A"}]})"));
    EXPECT_EQ(rig.animator->GetInteger("State"), 7);
    EXPECT_TRUE(rig.animator->GetBool("Onground"));
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Blend"), 0.25f);
    // A state without a clip still counts time, one cycle a second.
    Steps(world, 30);
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

TEST(AnimatorParameters, WithoutAControllerEverythingIsIgnored) {
    World world;
    // A null controller is a legal setup: setters are ignored, getters give false or empty infos,
    // and stepping the world must still work.
    Rig rig = MakeRig(nullptr);
    LogCapture cap;
    rig.animator->SetBool("Run", true);
    EXPECT_FALSE(rig.animator->GetBool("Run"));
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).fullName.empty());
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    world.Step(kDt);
    // The setter and the getter both used "Run", yet share one line, just as with a controller
    // present.
    EXPECT_EQ(CountLines(cap, "no parameter \"Run\" (no controller)"), 1);
}

}  // namespace
