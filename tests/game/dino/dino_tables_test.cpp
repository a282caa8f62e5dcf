// The controllers' tables, row by row: "State", "Idle", the physics step, the posing
// values and the frame counter. One table of cases, each with the answer for the three
// species in selectedGun order (dilo_cs, comp_cs, rex_cs).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "game/dino/dino_rules.h"

namespace {

using engine::KeyCode;

// The index of a species here is the index into every expected array below, so the two orders must
// change together. The function-local static asks for the species at the first call, from inside a
// running test, and not during static initialisation.
const std::array<const DinoSpecies*, 3>& Species() {
    static const std::array<const DinoSpecies*, 3> all = {&DinoSpecies::Dilo(), &DinoSpecies::Comp(),
                                                          &DinoSpecies::Rex()};
    return all;
}

// A neutral frame: no key or axis is set, and dt is one sixtieth of a second. dt must not be zero
// here, since the left row of "State" multiplies H by it and a joystick push to the left would be
// lost.
DinoInput Frame() {
    DinoInput in;
    in.dt = 1.0f / 60;
    return in;
}

// --- "State" -----------------------------------------------------------------------------

struct StateCase {
    // Becomes the last part of the test name, so it has to be unique within its table and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    // Changes the neutral frame from Frame(), so a row states just what differs from no input at
    // all.
    std::function<void(DinoInput&)> input;
    bool running;
    std::array<int, 3> expected;
};

// Rows come in groups that press one thing and then add another, to show which rule wins. W alone
// gives 1, 1, 1; with LeftShift it gives 1, 4, 3; adding Space as well gives 1, 4, 2, so Space
// outranks LeftShift for rex_cs but changes nothing for comp_cs. For dilo_cs, running with V = 1
// gives 4 while running with W gives 1, so its running row depends on the joystick and not on the
// key.
const StateCase kStateCases[] = {
    {"Nothing", [](DinoInput&) {}, false, {0, 0, 0}},
    {"JoystickForward", [](DinoInput& i) { i.V = 1; }, false, {1, 1, 1}},
    {"JoystickForwardRunning", [](DinoInput& i) { i.V = 1; }, true, {4, 1, 1}},
    {"RunningWithJoystickReleased", [](DinoInput&) {}, true, {0, 0, 0}},
    {"RunningWithW", [](DinoInput& i) { i.W = true; }, true, {1, 1, 1}},
    {"KeyW", [](DinoInput& i) { i.W = true; }, false, {1, 1, 1}},
    {"ShiftW", [](DinoInput& i) { i.W = i.LeftShift = true; }, false, {1, 4, 3}},
    {"ControlW", [](DinoInput& i) { i.W = i.LeftControl = true; }, false, {3, 3, 1}},
    {"SpaceW", [](DinoInput& i) { i.W = i.Space = true; }, false, {1, 1, 2}},
    {"ShiftSpaceW", [](DinoInput& i) { i.W = i.Space = i.LeftShift = true; }, false, {1, 4, 2}},
    {"KeyS", [](DinoInput& i) { i.S = true; }, false, {-1, -1, -2}},
    {"JoystickBack", [](DinoInput& i) { i.V = -0.5f; }, false, {-1, -1, -2}},
    {"WBeatsS", [](DinoInput& i) { i.W = i.S = true; }, false, {1, 1, 1}},
    {"KeyA", [](DinoInput& i) { i.A = true; }, false, {2, 2, 10}},
    {"JoystickLeft", [](DinoInput& i) { i.H = -1; }, false, {2, 2, 10}},
    // At time scale 0 the left row tests H x dt = 0; the right row does not hold for H < 0.
    {"JoystickLeftAtTimeScaleZero", [](DinoInput& i) { i.H = -1, i.dt = 0; }, false, {0, 0, 0}},
    {"KeyAAtTimeScaleZero", [](DinoInput& i) { i.A = true, i.dt = 0; }, false, {2, 2, 10}},
    {"JoystickRightAtTimeScaleZero", [](DinoInput& i) { i.H = 1, i.dt = 0; }, false, {-2, -2, -10}},
    {"KeyD", [](DinoInput& i) { i.D = true; }, false, {-2, -2, -10}},
    {"JoystickRight", [](DinoInput& i) { i.H = 1; }, false, {-2, -2, -10}},
    {"ForwardBeatsTurning", [](DinoInput& i) { i.H = -1, i.V = 1; }, false, {1, 1, 1}},
    {"RightAndForward", [](DinoInput& i) { i.H = 1, i.V = 0.5f; }, false, {1, 1, 1}},
    {"LeftBeatsRight", [](DinoInput& i) { i.A = i.D = true; }, false, {2, 2, 10}},
    {"Control", [](DinoInput& i) { i.LeftControl = true; }, false, {-4, -4, 0}},
    {"Space", [](DinoInput& i) { i.Space = true; }, false, {0, 0, 100}},
    {"RunningBeatsControlW", [](DinoInput& i) { i.V = 1, i.W = i.LeftControl = true; }, true, {4, 3, 1}},
};

// Adds nothing to the base class; TEST_P needs a named fixture that carries the parameter type,
// and the name keeps this suite apart from the other tables.
class StateTable : public ::testing::TestWithParam<StateCase> {};

// One input is built per case and given to all three species, so a difference between the answers
// can come from the species data alone.
TEST_P(StateTable, FirstRowThatHoldsForEachSpecies) {
    const StateCase& c = GetParam();
    DinoInput in = Frame();
    c.input(in);
    for (size_t s = 0; s < 3; ++s)
        EXPECT_EQ(DinoRules::ChooseState(*Species()[s], in, c.running), c.expected[s])
            << Species()[s]->className;
}
// Names each test after its row, so a failure shows the row's name instead of its index.
INSTANTIATE_TEST_SUITE_P(Rows, StateTable, ::testing::ValuesIn(kStateCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- the jump trigger ---------------------------------------------------------------------

struct JumpCase {
    const char* name;
    // Space as held in this frame, copied into the input. The jump button travels separately, as
    // the requested flag passed to JumpStarts.
    bool space;
    bool requested;
    const char* current;  // without the prefix
    // Empty when no transition runs; otherwise the state being blended to, again without the
    // prefix.
    const char* next;
    std::array<bool, 3> expected;
};

// The expected columns show who listens to what: dilo_cs starts on the button request, comp_cs on
// Space, and rex_cs in none of these rows. A loop or landing state blocks the start. Landing
// blocks it both as the next state ("Run" going to "RunJumpDown") and as the current one
// ("StandJumpDown" going to "Stand"), while the take-off state does not block comp_cs.
const JumpCase kJumpCases[] = {
    {"Standing", false, false, "Stand", "", {false, false, false}},
    {"SpaceHeld", true, false, "Stand", "", {false, true, false}},
    {"ButtonPressed", false, true, "Stand", "", {true, false, false}},
    {"ButtonDuringLoop", false, true, "JumpLoop", "", {false, false, false}},
    {"SpaceDuringLoop", true, false, "JumpLoop", "", {false, false, false}},
    {"SpaceDuringLoopAttack", true, false, "JumpLoopAttack", "", {false, false, false}},
    {"ButtonWhileLandingIsNext", false, true, "JumpLoop", "StandJumpDown", {false, false, false}},
    {"ButtonWhileRunLandingIsNext", false, true, "Run", "RunJumpDown", {false, false, false}},
    {"SpaceDuringTakeOff", true, false, "StandJumpUp", "", {false, true, false}},
    {"ButtonAfterLanding", false, true, "StandJumpDown", "Stand", {false, false, false}},
    {"ButtonOnceLanded", false, true, "Stand", "", {true, false, false}},
};

class JumpTable : public ::testing::TestWithParam<JumpCase> {};

// State names are put together from the species prefix and the short name of the row, because the
// rules compare full names.
TEST_P(JumpTable, StartsOnlyOutsideTheLoopAndLandingStates) {
    const JumpCase& c = GetParam();
    DinoInput in = Frame();
    in.Space = c.space;
    for (size_t s = 0; s < 3; ++s) {
        const DinoSpecies& sp = *Species()[s];
        AnimView view;
        view.current = sp.prefix + c.current;
        // Tests the first character, so an empty name leaves the view outside a transition. The
        // name and inTransition are set together to describe a running blend.
        if (*c.next) {
            view.next = sp.prefix + c.next;
            view.inTransition = true;
        }
        EXPECT_EQ(DinoRules::JumpStarts(sp, in, view, c.requested), c.expected[s]) << sp.className;
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, JumpTable, ::testing::ValuesIn(kJumpCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- "Idle" ------------------------------------------------------------------------------

struct IdleCase {
    const char* name;
    std::function<void(DinoInput&)> input;
    // Passed to ChooseIdle next to the input, not as part of it. It outranks death: with health
    // 0.01 and eating the answer is 5 and the dead flag stays false.
    bool eating;
    // The bar's fill, between 0 and 1 in these rows. The limit for death is inclusive: 0.01 counts
    // as dead, 0.0101 as alive.
    float health;
    std::array<int, 3> expected;
    // Kept apart from the value because -1 does not prove death: comp_cs also answers -1 to digit
    // 7 while alive.
    std::array<bool, 3> dead;
};

// Several rows press keys that mean something to some species and nothing to others. Digit 6 gives
// 6 for comp_cs and 0 for the other two, while LeftArrow gives 6 for dilo_cs and rex_cs and 0 for
// comp_cs. With an empty bar the same key therefore splits the answers: LeftArrow gives 6, -1, 6,
// and just comp_cs reports death, since for the others the key's row is found before the death
// row.
const IdleCase kIdleCases[] = {
    {"Nothing", [](DinoInput&) {}, false, 1, {0, 0, 0}, {false, false, false}},
    {"Digit1", [](DinoInput& i) { i.digits[1] = true; }, false, 1, {1, 1, 1}, {false, false, false}},
    {"Digit2", [](DinoInput& i) { i.digits[2] = true; }, false, 1, {2, 2, 2}, {false, false, false}},
    {"Digit3", [](DinoInput& i) { i.digits[3] = true; }, false, 1, {3, 3, 3}, {false, false, false}},
    {"Digit4", [](DinoInput& i) { i.digits[4] = true; }, false, 1, {4, 4, 4}, {false, false, false}},
    {"LowerDigitFirst",
     [](DinoInput& i) { i.digits[1] = i.digits[2] = true; },
     false,
     1,
     {1, 1, 1},
     {false, false, false}},
    {"Digit5HasNoRow", [](DinoInput& i) { i.digits[5] = true; }, false, 1, {0, 0, 0}, {false, false, false}},
    {"Eating", [](DinoInput&) {}, true, 1, {5, 5, 5}, {false, false, false}},
    {"DigitBeatsEating", [](DinoInput& i) { i.digits[3] = true; }, true, 1, {3, 3, 3}, {false, false, false}},
    {"Digit6", [](DinoInput& i) { i.digits[6] = true; }, false, 1, {0, 6, 0}, {false, false, false}},
    {"LeftArrow", [](DinoInput& i) { i.LeftArrow = true; }, false, 1, {6, 0, 6}, {false, false, false}},
    {"Digit7", [](DinoInput& i) { i.digits[7] = true; }, false, 1, {0, -1, 7}, {false, false, false}},
    {"Dead", [](DinoInput&) {}, false, 0.01f, {-1, -1, -1}, {true, true, true}},
    {"EmptyBar", [](DinoInput&) {}, false, 0, {-1, -1, -1}, {true, true, true}},
    {"AliveJustAbove", [](DinoInput&) {}, false, 0.0101f, {0, 0, 0}, {false, false, false}},
    {"DeadButEating", [](DinoInput&) {}, true, 0.01f, {5, 5, 5}, {false, false, false}},
    // comp_cs's digit 7 row says -1 without being the death row: no game-over flag.
    {"DeadWithDigit7", [](DinoInput& i) { i.digits[7] = true; }, false, 0, {-1, -1, 7}, {true, false, false}},
    {"DeadWithLeftArrow",
     [](DinoInput& i) { i.LeftArrow = true; },
     false,
     0,
     {6, -1, 6},
     {false, true, false}},
};

class IdleTable : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleTable, FirstRowThatHoldsForEachSpecies) {
    const IdleCase& c = GetParam();
    DinoInput in = Frame();
    c.input(in);
    for (size_t s = 0; s < 3; ++s) {
        // Value and dead flag come from one call, so both describe the same row of the species'
        // table.
        const DinoRules::IdleChoice idle = DinoRules::ChooseIdle(*Species()[s], in, c.eating, c.health);
        EXPECT_EQ(idle.value, c.expected[s]) << Species()[s]->className;
        EXPECT_EQ(idle.dead, c.dead[s]) << Species()[s]->className;
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, IdleTable, ::testing::ValuesIn(kIdleCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- the physics step --------------------------------------------------------------------

struct Step {
    int turn;  // -1 left, +1 right
    // Positive for a lean to the left and negative for one to the right, opposite in sign to turn:
    // a left step is turn -1 with balance 0.5.
    float balance;
    // Compared with clearOnground of the outcome. It is independent of the lean: comp_cs taking
    // off from a run with A held gives a lean of 0.5 and the clear flag in one step.
    bool clear;
};
// These shared answers keep the table readable. A row that needs another mix writes its Step out
// in full.
constexpr Step kNone{0, 0, false};
constexpr Step kLeftLean{-1, 0.5f, false};  // left turn and lean
constexpr Step kRightLean{1, -0.5f, false};
constexpr Step kLeanLeft{0, 0.5f, false};  // lean only
constexpr Step kLeanRight{0, -0.5f, false};
constexpr Step kClear{0, 0, true};

// A row gives the animator view, the input and the facing lock, which together with the species
// are all that PhysicsStep receives.
struct PhysicsCase {
    const char* name;
    const char* current;  // state names without the species prefix
    // Position within the current state, copied to currentTime. It matters for states whose
    // steering works during a part of the cycle, such as "Steps+" and "JumpAttack".
    float time;
    const char* next;
    std::function<void(DinoInput&)> input;
    // When true, the walk rows ignore the joystick but still obey A and D: H = -1 gives no effect
    // in "Walk", while A still gives comp_cs its turn and lean.
    bool facingLock;
    std::array<Step, 3> expected;
};

const PhysicsCase kPhysicsCases[] = {
    {"StandingStill", "Stand", 0, "", [](DinoInput&) {}, false, {kNone, kNone, kNone}},
    {"WalkJoystickLeft", "Walk", 0, "", [](DinoInput& i) { i.H = -1; }, false, {kNone, kLeftLean, kLeanLeft}},
    {"WalkJoystickRight",
     "Walk",
     0,
     "",
     [](DinoInput& i) { i.H = 1; },
     false,
     {kNone, kLeanRight, kLeanRight}},
    {"WalkInsideDeadZone", "Walk", 0, "", [](DinoInput& i) { i.H = -0.2f; }, false, {kNone, kNone, kNone}},
    {"WalkJoystickLeftLocked", "Walk", 0, "", [](DinoInput& i) { i.H = -1; }, true, {kNone, kNone, kNone}},
    {"WalkKeyALocked", "Walk", 0, "", [](DinoInput& i) { i.A = true; }, true, {kNone, kLeftLean, kLeanLeft}},
    {"WalkKeyDLocked",
     "Walk",
     0,
     "",
     [](DinoInput& i) { i.D = true; },
     true,
     {kNone, kLeanRight, kLeanRight}},
    {"WalkAsNextState",
     "Stand",
     0,
     "Walk",
     [](DinoInput& i) { i.H = -1; },
     false,
     {kNone, kLeftLean, kLeanLeft}},
    // Backwards the right push turns comp_cs left, against the frame step's turn.
    {"WalkBackJoystickRight",
     "Walk-",
     0,
     "",
     [](DinoInput& i) { i.H = 1; },
     false,
     {kNone, kLeftLean, kNone}},
    {"WalkBackJoystickLeft",
     "Walk-",
     0,
     "",
     [](DinoInput& i) { i.H = -1; },
     false,
     {kNone, kLeanRight, kNone}},
    {"WalkBackSmallPush", "Walk-", 0, "", [](DinoInput& i) { i.H = 0.1f; }, false, {kNone, kLeftLean, kNone}},
    {"WalkBackLocked", "Walk-", 0, "", [](DinoInput& i) { i.H = 1; }, true, {kNone, kNone, kNone}},
    {"StandJumpUp", "StandJumpUp", 0, "", [](DinoInput& i) { i.A = true; }, false, {kClear, kClear, kNone}},
    {"StandJumpUpAsNext", "Stand", 0, "StandJumpUp", [](DinoInput&) {}, false, {kClear, kClear, kNone}},
    {"RunJumpUpWithKeyA",
     "RunJumpUp",
     0,
     "",
     [](DinoInput& i) { i.A = true; },
     false,
     {kClear, {0, 0.5f, true}, kNone}},
    {"JumpLoopKeyD", "JumpLoop", 0, "", [](DinoInput& i) { i.D = true; }, false, {kNone, kLeanRight, kNone}},
    {"JumpLoopJoystickDoesNotLean",
     "JumpLoop",
     0,
     "",
     [](DinoInput& i) { i.H = -1; },
     false,
     {kNone, kNone, kNone}},
    {"JumpLoopAttackKeyA",
     "JumpLoopAttack",
     0,
     "",
     [](DinoInput& i) { i.A = true; },
     false,
     {kNone, kLeanLeft, kNone}},
    {"StandJumpDownKeyA",
     "StandJumpDown",
     0,
     "",
     [](DinoInput& i) { i.A = true; },
     false,
     {kNone, kLeanLeft, kNone}},
    {"JumpAttackInWindow",
     "JumpAttack",
     0.5f,
     "",
     [](DinoInput& i) { i.A = true; },
     false,
     {kNone, kLeanLeft, kNone}},
    {"JumpAttackEarly",
     "JumpAttack",
     0.4f,
     "",
     [](DinoInput& i) { i.A = true; },
     false,
     {kNone, kNone, kNone}},
    {"JumpAttackLate",
     "JumpAttack",
     0.9f,
     "",
     [](DinoInput& i) { i.A = true; },
     false,
     {kNone, kNone, kNone}},
    {"JumpAttackAsNextOnly",
     "Stand",
     0.5f,
     "JumpAttack",
     [](DinoInput& i) { i.A = true; },
     false,
     {kNone, kNone, kNone}},
    {"StepsEarlyLeft", "Steps+", 0.1f, "", [](DinoInput& i) { i.H = -1; }, false, {kLeftLean, kNone, kNone}},
    {"StepsInTheGap", "Steps+", 0.3f, "", [](DinoInput& i) { i.H = -1; }, false, {kNone, kNone, kNone}},
    {"StepsAtGapEdge",
     "Steps+",
     0.25f,
     "",
     [](DinoInput& i) { i.D = true; },
     false,
     {kRightLean, kNone, kNone}},
    {"StepsLateRight",
     "Steps+",
     0.7f,
     "",
     [](DinoInput& i) { i.D = true; },
     false,
     {kRightLean, kNone, kNone}},
    {"StepsTooLate", "Steps+", 0.71f, "", [](DinoInput& i) { i.H = 1; }, false, {kNone, kNone, kNone}},
    {"StepsGrowlIgnoresLock",
     "StepsGrowl+",
     0.5f,
     "",
     [](DinoInput& i) { i.H = 1; },
     true,
     {kRightLean, kNone, kNone}},
    {"StepsAsNextOnly",
     "Stand",
     0.1f,
     "Steps+",
     [](DinoInput& i) { i.H = -1; },
     false,
     {kNone, kNone, kNone}},
    {"StepsBackwards", "Steps-", 0.1f, "", [](DinoInput& i) { i.H = -1; }, false, {kNone, kNone, kNone}},
    {"RunJoystickLeft", "Run", 0, "", [](DinoInput& i) { i.H = -1; }, false, {kNone, kNone, kLeanLeft}},
    {"RunGrowlLocked", "RunGrowl", 0, "", [](DinoInput& i) { i.H = -1; }, true, {kNone, kNone, kNone}},
    {"RexStepBackRight", "Step1-", 0, "", [](DinoInput& i) { i.H = 1; }, false, {kNone, kNone, kLeanRight}},
    {"RexStepBackLocked", "Step2-", 0, "", [](DinoInput& i) { i.H = 1; }, true, {kNone, kNone, kNone}},
    {"RexStepForwardIgnoresLock",
     "Step2+",
     0,
     "",
     [](DinoInput& i) { i.H = 1; },
     true,
     {kNone, kNone, kLeanRight}},
    {"RexStepToEat",
     "Stand",
     0,
     "Step2ToEatA",
     [](DinoInput& i) { i.A = true; },
     false,
     {kNone, kNone, kLeanLeft}},
    {"RexStrafe", "Strafe1+", 0, "", [](DinoInput& i) { i.A = true; }, false, {kNone, kNone, kNone}},
    {"RexWalkShake", "WalkShake", 0, "", [](DinoInput& i) { i.H = 0.5f; }, false, {kNone, kNone, kLeanRight}},
    // The list is searched from the top: a walk rule that holds stops the search before the
    // take-off rule, even though its effect is none.
    {"WalkBeforeTakeOff", "Walk", 0, "StandJumpUp", [](DinoInput&) {}, false, {kNone, kNone, kNone}},
    {"StrafeBeforeTakeOff", "Strafe+", 0, "StandJumpUp", [](DinoInput&) {}, false, {kNone, kNone, kNone}},
};

class PhysicsTable : public ::testing::TestWithParam<PhysicsCase> {};

// Each species gets a view under its own prefix, even for states that belong to another one. Such
// a state has no matching rule there and must give no effect, as "Step1-" does for dilo_cs and
// comp_cs.
TEST_P(PhysicsTable, FirstEntryThatHoldsForEachSpecies) {
    const PhysicsCase& c = GetParam();
    DinoInput in = Frame();
    c.input(in);
    for (size_t s = 0; s < 3; ++s) {
        const DinoSpecies& sp = *Species()[s];
        AnimView view;
        view.current = sp.prefix + c.current;
        // The time belongs to the current state. When a row names a next state as well, the view
        // carries no separate time for it.
        view.currentTime = c.time;
        if (*c.next) {
            view.next = sp.prefix + c.next;
            view.inTransition = true;
        }
        // Turn, balance and the flag come out as one result and are checked separately, so a
        // failure shows which part is wrong.
        const PhysicsOutcome out = DinoRules::PhysicsStep(sp, in, view, c.facingLock);
        EXPECT_EQ(out.turn, c.expected[s].turn) << sp.className;
        EXPECT_FLOAT_EQ(out.balance, c.expected[s].balance) << sp.className;
        EXPECT_EQ(out.clearOnground, c.expected[s].clear) << sp.className;
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, PhysicsTable, ::testing::ValuesIn(kPhysicsCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- posing values -----------------------------------------------------------------------

AnimView InState(const DinoSpecies& sp, const std::string& state) {
    // Sets nothing but the current state, so the view stands for a dinosaur outside a transition.
    // Tests that need a blend add next and inTransition to the result themselves.
    AnimView v;
    v.current = sp.prefix + state;
    return v;
}

// The jaw angle is negative when open. One pose goes through three calls, so each expectation
// builds on the last: -10 closes to -9, growling in a strafe opens it to -14, and growling in a
// walk lets it close to -13. Giving each call a new pose would change these numbers.
TEST(PoseInputs, JawClosesByOneAndOpensByFiveWhileGrowlingInAStrafe) {
    for (const DinoSpecies* sp : Species()) {
        DinoPose pose;
        pose.open = -10;
        DinoInput in = Frame();
        DinoRules::PoseInputs(*sp, pose, in, InState(*sp, "Strafe+"), false);
        EXPECT_FLOAT_EQ(pose.open, -9) << sp->className;
        // Stays set for the third call too, which shows that the key alone does not open the jaw.
        in.E = true;
        DinoRules::PoseInputs(*sp, pose, in, InState(*sp, "Strafe-"), false);
        EXPECT_FLOAT_EQ(pose.open, -14) << sp->className;
        // Growling outside a strafe does not open the jaw.
        DinoRules::PoseInputs(*sp, pose, in, InState(*sp, "Walk"), false);
        EXPECT_FLOAT_EQ(pose.open, -13) << sp->className;
    }
}

struct DecayCase {
    // The balance put into the pose before one call of PoseInputs; the array below holds what is
    // left of it for each species.
    float before;
    std::array<float, 3> after;
};

// One call moves the balance by 0.3 for dilo_cs and comp_cs and by 0.25 for rex_cs. From 0.3 that
// leaves 0, 0 and 0.05. A remainder smaller than the step becomes exactly 0, so 0.2 does not swing
// over to the other side and the balance cannot flicker around rest.
TEST(PoseInputs, BalanceDecaysTowardsZeroBySpeciesStep) {
    const DecayCase cases[] = {
        {1.0f, {0.7f, 0.7f, 0.75f}}, {-1.0f, {-0.7f, -0.7f, -0.75f}},
        {0.3f, {0, 0, 0.05f}},       {-0.25f, {0, 0, 0}},
        {0.2f, {0, 0, 0}},           {0, {0, 0, 0}},
    };
    for (const DecayCase& c : cases)
        for (size_t s = 0; s < 3; ++s) {
            DinoPose pose;
            pose.balance = c.before;
            DinoRules::PoseInputs(*Species()[s], pose, Frame(), InState(*Species()[s], "Stand"), false);
            // Uses a tolerance because differences such as 0.3 - 0.25 are not exact in float, and
            // a relative comparison is strict for results close to zero.
            EXPECT_NEAR(pose.balance, c.after[s], 1e-6) << Species()[s]->className << " from " << c.before;
        }
}

TEST(PoseInputs, LookControlMovesOnlyCompWhileMouseButton1IsHeld) {
    DinoInput in = Frame();
    in.mouse1 = true;
    in.mouseX = 2;
    in.mouseY = 1;
    for (const DinoSpecies* sp : Species()) {
        DinoPose pose;
        DinoRules::PoseInputs(*sp, pose, in, InState(*sp, "Stand"), false);
        // Branches on the species' own flag instead of on its name. The mouse moves by 2 and 1
        // from a resting pose, which gives turn 1, pitch -0.5 and pitch2 -8: upward movement
        // lowers both pitches, the second far more.
        if (sp->lookControl) {
            EXPECT_FLOAT_EQ(pose.turn, 1);
            EXPECT_FLOAT_EQ(pose.pitch, -0.5f);
            EXPECT_FLOAT_EQ(pose.pitch2, -8);
        } else {
            // Exact comparison fits here, since a species without look control must leave these
            // fields untouched.
            EXPECT_EQ(pose.turn, 0) << sp->className;
            EXPECT_EQ(pose.pitch, 0) << sp->className;
            EXPECT_EQ(pose.pitch2, 0) << sp->className;
        }
    }
}

struct ReturnCase {
    DinoPose before;
    DinoPose after;
};

// After release, turn and pitch move towards zero by 0.25 a call and pitch2 rises by 1. A value
// nearer to zero than its step lands on zero: turn 0.2 becomes 0, while -0.3 becomes -0.05. Fields
// that a row leaves out keep the defaults of DinoPose.
TEST(PoseInputs, LookControlReturnsToRestWhenReleased) {
    const DinoSpecies& comp = DinoSpecies::Comp();
    const ReturnCase cases[] = {
        {{.turn = 1, .pitch = -1, .pitch2 = -3}, {.turn = 0.75f, .pitch = -0.75f, .pitch2 = -2}},
        {{.turn = 0.2f, .pitch = -0.25f, .pitch2 = -1}, {.turn = 0, .pitch = 0, .pitch2 = 0}},
        {{.turn = -0.3f, .pitch = 0.25f, .pitch2 = -0.5f}, {.turn = -0.05f, .pitch = 0, .pitch2 = 0}},
        // A raised pitch2 is left to the limits after animation.
        {{.turn = 0, .pitch = 0, .pitch2 = 2}, {.turn = 0, .pitch = 0, .pitch2 = 2}},
    };
    for (const ReturnCase& c : cases) {
        DinoPose pose = c.before;
        DinoRules::PoseInputs(comp, pose, Frame(), InState(comp, "Stand"), false);
        EXPECT_NEAR(pose.turn, c.after.turn, 1e-6);
        EXPECT_NEAR(pose.pitch, c.after.pitch, 1e-6);
        EXPECT_NEAR(pose.pitch2, c.after.pitch2, 1e-6);
    }
}

// With the button held, a mouse movement of 4 would push the turn further out. In these states it
// must shrink from 2 to 1.75 instead, the same 0.25 step as after a release.
TEST(PoseInputs, CompLookReturnsToRestInResetStatesEvenWithTheButtonHeld) {
    const DinoSpecies& comp = DinoSpecies::Comp();
    DinoInput in = Frame();
    in.mouse1 = true;
    in.mouseX = 4;
    for (const char* state :
         {"Die", "EatA", "SleepLoop", "StandB", "StandC", "EatB", "StandEat", "GroundAttack"}) {
        const AnimView view = InState(comp, state);
        // Checks first that the state is in the reset list, so a missing name is reported as such
        // and not as a wrong turn value.
        ASSERT_TRUE(DinoRules::LookReset(comp, view)) << state;
        DinoPose pose{.turn = 2};
        DinoRules::PoseInputs(comp, pose, in, view, true);
        EXPECT_FLOAT_EQ(pose.turn, 1.75f) << state;
    }
    EXPECT_FALSE(DinoRules::LookReset(comp, InState(comp, "Walk")));
    // A reset state that is only next does not count.
    AnimView toDie = InState(comp, "Walk");
    // The name is written out with its prefix because next, like current, holds the full state
    // name.
    toDie.next = "Comp|Die";
    toDie.inTransition = true;
    EXPECT_FALSE(DinoRules::LookReset(comp, toDie));
}

struct LimitCase {
    const char* name;
    // The pose as it stands before the limits. LimitPose changes it in place and also works out
    // temp from it.
    DinoPose before;
    // Running narrows the limits: turn stops at 7.5, and for dilo_cs and comp_cs pitch2 stops at
    // -20 instead of -40.
    bool running;
    std::array<DinoPose, 3> after;  // with temp
};

// The expected temp values fit twice the limited turn minus the limited balance, cut to 15.5 for
// dilo_cs and comp_cs and to 25 for rex_cs. With turn 12 and balance -7.5 that is 24 + 7.5 = 31.5,
// so 15.5, 15.5 and 25. While running, turn 12 is first cut to 7.5, and temp becomes 15. The
// limits must therefore be applied to turn and balance before temp is computed.
const LimitCase kLimitCases[] = {
    {"Rest", {}, false, {DinoPose{}, DinoPose{}, DinoPose{}}},
    {"JawAtRest", {.open = 1}, false, {DinoPose{}, DinoPose{}, DinoPose{}}},
    {"JawWideOpen",
     {.open = -45},
     false,
     {DinoPose{.open = -40}, DinoPose{.open = -40}, DinoPose{.open = -40}}},
    {"BalanceBendsTheSpineAgainstIt",
     {.balance = 7.5f},
     false,
     {DinoPose{.balance = 7.5f, .temp = -7.5f}, DinoPose{.balance = 7.5f, .temp = -7.5f},
      DinoPose{.balance = 7.5f, .temp = -7.5f}}},
    {"BalanceLimited",
     {.balance = -9},
     false,
     {DinoPose{.balance = -7.5f, .temp = 7.5f}, DinoPose{.balance = -7.5f, .temp = 7.5f},
      DinoPose{.balance = -7.5f, .temp = 7.5f}}},
    {"TurnLimited",
     {.turn = 30},
     false,
     {DinoPose{.turn = 15.5f, .temp = 15.5f}, DinoPose{.turn = 15.5f, .temp = 15.5f},
      DinoPose{.turn = 25, .temp = 25}}},
    {"TurnWhileRunning",
     {.turn = 12},
     true,
     {DinoPose{.turn = 7.5f, .temp = 15}, DinoPose{.turn = 7.5f, .temp = 15},
      DinoPose{.turn = 7.5f, .temp = 15}}},
    {"TempLimited",
     {.turn = 12, .balance = -7.5f},
     false,
     {DinoPose{.turn = 12, .balance = -7.5f, .temp = 15.5f},
      DinoPose{.turn = 12, .balance = -7.5f, .temp = 15.5f},
      DinoPose{.turn = 12, .balance = -7.5f, .temp = 25}}},
    {"PitchRange",
     {.pitch = -12},
     false,
     {DinoPose{.pitch = 0}, DinoPose{.pitch = 0}, DinoPose{.pitch = -10}}},
    {"PitchHigh", {.pitch = 20}, false, {DinoPose{.pitch = 9}, DinoPose{.pitch = 9}, DinoPose{.pitch = 13}}},
    // pitch2 has no upper room at all, and rex_cs does not use it.
    {"Pitch2Raised",
     {.pitch2 = 3},
     false,
     {DinoPose{.pitch2 = 0}, DinoPose{.pitch2 = 0}, DinoPose{.pitch2 = 3}}},
    {"Pitch2Lowered",
     {.pitch2 = -50},
     false,
     {DinoPose{.pitch2 = -40}, DinoPose{.pitch2 = -40}, DinoPose{.pitch2 = -50}}},
    {"Pitch2WhileRunning",
     {.pitch2 = -30},
     true,
     {DinoPose{.pitch2 = -20}, DinoPose{.pitch2 = -20}, DinoPose{.pitch2 = -30}}},
};

class LimitTable : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitTable, LimitsAndTempForEachSpecies) {
    const LimitCase& c = GetParam();
    for (size_t s = 0; s < 3; ++s) {
        // A fresh copy for each species, because LimitPose writes into the pose and the next
        // species must start from the same values.
        DinoPose pose = c.before;
        DinoRules::LimitPose(*Species()[s], pose, c.running);
        const DinoPose& want = c.after[s];
        // All six fields are compared, so a limit that touches a field it should leave alone fails
        // as well.
        const std::string who = Species()[s]->className;
        EXPECT_FLOAT_EQ(pose.turn, want.turn) << who;
        EXPECT_FLOAT_EQ(pose.pitch, want.pitch) << who;
        EXPECT_FLOAT_EQ(pose.pitch2, want.pitch2) << who;
        EXPECT_FLOAT_EQ(pose.open, want.open) << who;
        EXPECT_FLOAT_EQ(pose.balance, want.balance) << who;
        EXPECT_FLOAT_EQ(pose.temp, want.temp) << who;
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, LimitTable, ::testing::ValuesIn(kLimitCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A transition into a running state counts as running already, so the narrower limits can apply
// during the blend.
TEST(Running, OneOfTheTwoRunningStatesCurrentOrNext) {
    for (const DinoSpecies* sp : Species()) {
        EXPECT_TRUE(DinoRules::Running(*sp, InState(*sp, "Run")));
        EXPECT_TRUE(DinoRules::Running(*sp, InState(*sp, "RunGrowl")));
        AnimView toRun = InState(*sp, "Walk");
        toRun.next = sp->prefix + "Run";
        toRun.inTransition = true;
        EXPECT_TRUE(DinoRules::Running(*sp, toRun));
        // Shares its beginning with "Run" and still does not count, so the whole name is compared
        // and not the first letters.
        EXPECT_FALSE(DinoRules::Running(*sp, InState(*sp, "RunAttackA")));
        // Another species' running state is not this one's.
        AnimView foreign;
        foreign.current = "Other|Run";
        EXPECT_FALSE(DinoRules::Running(*sp, foreign));
    }
}

// --- the frame counter -------------------------------------------------------------------

struct FrameCase {
    float time;
    bool inTransition;
    // Matters during a transition: at 0.3 the frame is 0 whatever the state's own time, while at 0
    // the state's time still counts.
    float transitionTime;
    int frame;
};

// The whole part of the time is dropped, so 2.5 is half a cycle and gives 15. The rest times 30 is
// rounded, and a tie goes to the even number: 0.25 gives 7.5 and so 8, 0.75 gives 22.5 and so 22.
// At 0.99 the 29.7 rounds up to 30, so the counter can reach 30 and does not wrap to 0 there.
TEST(FrameNumber, ThirtyFramesPerCycleHalvesToEven) {
    const FrameCase cases[] = {
        {0, false, 0, 0},      {0.5f, false, 0, 15}, {2.5f, false, 0, 15},
        {0.99f, false, 0, 30}, {0.25f, false, 0, 8}, {0.75f, false, 0, 22},
        {0.5f, true, 0.3f, 0}, {0.5f, true, 0, 15},  {11.0f / 30, false, 0, 11},
    };
    for (const FrameCase& c : cases) {
        AnimView v;
        v.currentTime = c.time;
        v.inTransition = c.inTransition;
        v.transitionTime = c.transitionTime;
        // Frames are compared as whole numbers. The 11/30 case guards against float error: cutting
        // off instead of rounding could turn a product just under 11 into 10.
        EXPECT_EQ(DinoRules::FrameNumber(v), c.frame) << "t=" << c.time;
    }
}

// --- the species table -------------------------------------------------------------------

TEST(SpeciesTable, BoneCountsAndChains) {
    // Counts for one species. Chain lengths differ between species, so code that walks a chain has
    // to use its size and not a fixed number.
    struct Want {
        size_t spine, neck, tail;
        bool arms;
    };
    const Want want[3] = {{6, 4, 12, true}, {6, 4, 9, true}, {3, 3, 6, false}};
    for (size_t s = 0; s < 3; ++s) {
        const DinoSpecies& sp = *Species()[s];
        EXPECT_EQ(sp.spine.size(), want[s].spine) << sp.className;
        EXPECT_EQ(sp.neck.size(), want[s].neck) << sp.className;
        EXPECT_EQ(sp.tail.size(), want[s].tail) << sp.className;
        EXPECT_EQ(sp.hasArms, want[s].arms) << sp.className;
        // Numbers start at 1 while the index starts at 0, so dilo_cs at index 0 is number 1.
        EXPECT_EQ(sp.number, static_cast<int>(s) + 1);
    }
    // The tail of rex_cs begins at Tail1, not Tail0. Code that takes the first tail bone must ask
    // the chain for it rather than name the bone.
    EXPECT_EQ(DinoSpecies::Rex().tail.front(), DinoBone::Tail1);
    EXPECT_EQ(DinoSpecies::Comp().tail.back(), DinoBone::Tail8);
}

}  // namespace
