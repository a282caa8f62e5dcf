// The controllers on small dinosaurs built in code: start, the frame step's parameters,
// movement, running, the upright recovery, the physics step, bending after animation, the
// frame-triggered pitch, and what the three classes show outside (fields, flags).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/core/game_settings.h"
#include "game/dino/player_on_state.h"
#include "game/flow/game_play_panel.h"
#include "game/menus/dino_selection.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/segment_body.h"
#include "tests/game/dino/dino_fixture.h"

using namespace engine;
using namespace dinotest;

namespace {

// The order matters: the parameter table below gives its expected values as dilo, comp, rex and
// reads them by the index in this array.
constexpr Kind kKinds[] = {Kind::Dilo, Kind::Comp, Kind::Rex};

// For unit quaternions the dot product is the cosine of half the angle between them, so a
// tolerance of 1e-5 lets through a difference of about half a degree. Finer differences have to be
// checked on the controller's fields instead.
void ExpectRotation(const Quaternion& actual, const Quaternion& expected, const std::string& what) {
    // q and -q are the same rotation.
    const float dot = std::fabs(glm::dot(actual, expected));
    // Rounding can push the dot product a little above 1, where acos gives NaN, so it is cut to 1
    // before the angle is worked out for the message.
    EXPECT_NEAR(dot, 1.0f, 1e-5f) << what << ": off by " << glm::degrees(2 * std::acos(std::fmin(1.0f, dot)))
                                  << " degrees";
}

// The turn about the vertical axis in degrees. It wraps at a full circle, so tests that compare
// two headings go through Math::DeltaAngle rather than subtracting them.
float Heading(const GameObject* o) {
    return Math::EulerAngles(o->transform()->rotation()).y;
}

// Adds one step to the shared world fixture: every dinosaur made here is also the selected one.
// The run bool of comp and rex depends on that selection, so a test that wants another one must
// set it after Make.
struct ControllerTest : DinoWorld {
    SmallDino Make(Kind kind, std::shared_ptr<AnimatorController> controller = nullptr) {
        SmallDino d = SmallDino::Make(kind, std::move(controller));
        gm->selectedGun = static_cast<int>(kind);
        return d;
    }
};

// --- creation and start ------------------------------------------------------------------

TEST_F(ControllerTest, CreationFindsEveryBoneOfTheSpeciesAndTheComponents) {
    for (Kind kind : kKinds) {
        SmallDino d = Make(kind);
        const DinoSpecies& sp = SpeciesOf(kind);
        for (const DinoBonePath& p : sp.bonePaths) EXPECT_NE(d.Bone(p.bone), nullptr) << KindName(kind);
        EXPECT_EQ(d.dino->anim.Get(), d.anim);
        EXPECT_EQ(d.dino->source.Get(), d.source);
        // The deepest bones sit where the paths say.
        EXPECT_EQ(d.Bone(DinoBone::Jaw)->gameObject()->name, "jaw0");
        // The head hangs from the last neck bone the species lists, whatever the length of its
        // neck.
        EXPECT_EQ(d.Bone(DinoBone::Head)->parent(), d.Bone(sp.neck.back()));
    }
    // Rex has gaps in its bone set: its neck starts at an object named spine3 and its tail at
    // tail0, but Tail0 and Arm1 are not bones of the species, so looking them up gives null.
    SmallDino rex = Make(Kind::Rex);
    EXPECT_EQ(rex.Bone(DinoBone::Neck0)->parent()->gameObject()->name, "spine3");
    EXPECT_EQ(rex.Bone(DinoBone::Tail1)->parent()->gameObject()->name, "tail0");
    EXPECT_EQ(rex.Bone(DinoBone::Arm1), nullptr);
    EXPECT_EQ(rex.Bone(DinoBone::Tail0), nullptr);
    SmallDino dilo = Make(Kind::Dilo);
    // The bone's name in the code and the object's name in the skeleton differ here: Arm2 is the
    // object "right arm0".
    EXPECT_EQ(dilo.Bone(DinoBone::Arm2)->gameObject()->name, "right arm0");
    EXPECT_EQ(dilo.Bone(DinoBone::Arm2)->parent(), dilo.Bone(DinoBone::Spine5));
    EXPECT_EQ(dilo.Bone(DinoBone::Tail11)->gameObject()->name, "tail11");
}

TEST_F(ControllerTest, AMissingSkeletonIsReportedOncePerChainAndNothingBreaks) {
    LogCapture log;
    GameObject* o = GameObject::Create("Bare");
    o->AddComponent<Animator>()->controller = TinyController(DinoSpecies::Dilo(), {}, {});
    auto* dino = o->AddComponent<dilo_cs>();
    int boneLines = 0;
    // The comparison yields 0 or 1, so the sum counts the lines that report a missing bone.
    for (const auto& line : log.Lines()) boneLines += line.find("has no bone") != std::string::npos;
    // Spine, neck and tail chains start from the object; the bones below them are not
    // reported again.
    EXPECT_EQ(boneLines, 3);
    EXPECT_TRUE(log.Contains("/Bare: dilo_cs has no bone \"Dilo/root/spine0\" for Spine0"));
    Axis("Vertical", 1);
    // A balance other than zero gives the bending step something to apply, so the frames below
    // also run it with no bones to bend.
    dino->balance = 5;
    Frames(3);
    // At 20 units a second and 60 frames a second a frame moves a third of a unit. Two moving
    // frames already pass 0.5, so the check does not depend on whether the start frame moves too.
    EXPECT_GT(o->transform()->position().z, 0.5f);
}

TEST_F(ControllerTest, StartResetsTheHudAndOnlyTheOwnClassFlags) {
    for (Kind kind : kKinds) {
        // All three classes have their flags raised before each round, so a flag that is false
        // afterwards was lowered by the start of this round's dinosaur.
        dilo_cs::PlayerEatingAnimal = dilo_cs::attacking = dilo_cs::animalIsRunning = true;
        comp_cs::PlayerEatingAnimal = comp_cs::attacking = comp_cs::animalIsRunning = true;
        rex_cs::PlayerEatingAnimal = rex_cs::attacking = rex_cs::animalIsRunning = true;
        SmallDino d = Make(kind);
        // Start has not run yet at this point. The HUD and the fields are put into a used state
        // here, and the single frame below has to bring them back.
        d.green->SetActive(false);
        d.sprint->SetFillAmount(0.2f);
        d.health->SetFillAmount(0.3f);
        d.prey->SetFillAmount(0.4f);
        d.dino->isEnemykilled = d.dino->Attack2 = d.dino->CpiZero = d.dino->makePlayerRun = true;
        d.dino->runCounter = 1;
        d.dino->reSetCounter = 0.5f;
        Frames(1);
        EXPECT_FALSE(d.preyPanel->activeSelf());
        EXPECT_FALSE(d.eatButton->activeSelf());
        EXPECT_FALSE(d.attackButton->activeSelf());
        EXPECT_FALSE(d.pickButton->activeSelf());
        EXPECT_TRUE(d.green->activeSelf());
        EXPECT_FALSE(d.red->activeSelf());
        EXPECT_FLOAT_EQ(d.health->fillAmount(), 1);
        EXPECT_FLOAT_EQ(d.sprint->fillAmount(), 1);
        EXPECT_FLOAT_EQ(d.prey->fillAmount(), 1);
        EXPECT_TRUE(d.dino->attackNow);
        EXPECT_FALSE(d.dino->isEnemykilled || d.dino->Attack2 || d.dino->CpiZero || d.dino->makePlayerRun);
        EXPECT_FLOAT_EQ(d.dino->timer, 2);
        EXPECT_EQ(d.dino->runCounter, 0);
        EXPECT_FLOAT_EQ(d.dino->reSetCounter, 0);
        // A flag is expected to be still true exactly when its class is not the one that started.
        // In the dilo round, for example, dilo_cs::attacking must be false and comp_cs::attacking
        // still true.
        const bool diloStarted = kind == Kind::Dilo, compStarted = kind == Kind::Comp,
                   rexStarted = kind == Kind::Rex;
        EXPECT_EQ(dilo_cs::attacking, !diloStarted) << KindName(kind);
        EXPECT_EQ(dilo_cs::PlayerEatingAnimal, !diloStarted);
        EXPECT_EQ(dilo_cs::animalIsRunning, !diloStarted);
        EXPECT_EQ(comp_cs::attacking, !compStarted) << KindName(kind);
        EXPECT_EQ(comp_cs::animalIsRunning, !compStarted);
        EXPECT_EQ(rex_cs::attacking, !rexStarted) << KindName(kind);
        EXPECT_EQ(rex_cs::PlayerEatingAnimal, !rexStarted);
        Destroy(d.object);
        Frames(1);
    }
}

// --- the frame step's parameters ---------------------------------------------------------

struct ParamCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the table and
    // made of characters that googletest accepts in a name.
    const char* name;
    // Runs after the start frame, because start resets the health bar and several of the fields
    // that rows change. Set any earlier, those values would be lost before the checked frame.
    std::function<void(ControllerTest&, SmallDino&)> setup;
    // Per species (dilo, comp, rex): "State", "Idle", "Growl", the game-over flag.
    std::array<int, 3> state;
    // The expected "Idle" can differ by species: with the digit 7 held, dilo shows 0, comp -1 and
    // rex 7.
    std::array<int, 3> idle;
    // This and the game-over flag are single values because the three species agree on them in
    // every row.
    bool growl;
    bool gameOver;
};

// Each row is one input or condition and what a single frame must write for it. To add a row, give
// the values per species in the order of kKinds.
const ParamCase kParamCases[] = {
    {"Nothing", [](ControllerTest&, SmallDino&) {}, {0, 0, 0}, {0, 0, 0}, false, false},
    {"JoystickForward",
     [](ControllerTest& t, SmallDino&) { t.Axis("Vertical", 1); },
     {1, 1, 1},
     {0, 0, 0},
     false,
     false},
    {"RunningForward",
     [](ControllerTest& t, SmallDino& d) {
         // Running switched on through the button shows in "State" for dilo only, as 4. Comp and
         // rex keep the walking value 1 here and show the run through a bool instead.
         d.dino->PlayerRun();
         t.Axis("Vertical", 1);
     },
     {4, 1, 1},
     {0, 0, 0},
     false,
     false},
    {"ShiftW",
     [](ControllerTest& t, SmallDino&) {
         // The keyboard run is the other way round: comp gives 4 and rex 3, while dilo stays at
         // the walking value 1.
         t.Key(KeyCode::LeftShift, true);
         t.Key(KeyCode::W, true);
     },
     {1, 4, 3},
     {0, 0, 0},
     false,
     false},
    {"JoystickLeft",
     [](ControllerTest& t, SmallDino&) { t.Axis("Horizontal", -1); },
     {2, 2, 10},
     {0, 0, 0},
     false,
     false},
    {"Growling",
     [](ControllerTest& t, SmallDino&) { t.Key(KeyCode::E, true); },
     {0, 0, 0},
     {0, 0, 0},
     true,
     false},
    {"Digit7",
     [](ControllerTest& t, SmallDino&) { t.Key(KeyCode::Alpha7, true); },
     {0, 0, 0},
     {0, -1, 7},
     false,
     false},
    {"Eating",
     [](ControllerTest&, SmallDino& d) { d.dino->makePlayerEat = true; },
     {0, 0, 0},
     {5, 5, 5},
     false,
     false},
    {"Dead",
     [](ControllerTest&, SmallDino& d) { d.health->SetFillAmount(0); },
     {0, 0, 0},
     {-1, -1, -1},
     false,
     true},
    {"DeadWhileEating",
     [](ControllerTest&, SmallDino& d) {
         // A bar of 0.005 is low enough to count as dead, yet eating wins: "Idle" becomes 5
         // instead of -1 and the game-over flag stays down.
         d.health->SetFillAmount(0.005f);
         d.dino->makePlayerEat = true;
     },
     {0, 0, 0},
     {5, 5, 5},
     false,
     false},
};

// Joins the fixture with the table row, so each row becomes a test of its own and a failure names
// the row.
class FrameParameters : public ControllerTest, public ::testing::WithParamInterface<ParamCase> {};

// Runs one row on the three species in turn, each with a fresh dinosaur: one frame for start, then
// the setup, then the one frame whose parameters are checked.
TEST_P(FrameParameters, WrittenEveryFrameForEachSpecies) {
    const ParamCase& c = GetParam();
    for (size_t s = 0; s < 3; ++s) {
        // The flag is static and the controllers do not lower it, so after the row that raises it
        // the next species would begin with it already up.
        GamePlayPanel::GameOver = false;
        // Keys and axes that the setup held for the previous species would otherwise still be down
        // during this one's start frame.
        Input().ReleaseAll();
        SmallDino d = Make(kKinds[s]);
        Frames(1);  // start
        c.setup(*this, d);
        Frames(1);
        EXPECT_EQ(d.anim->GetInteger("State"), c.state[s]) << KindName(kKinds[s]);
        EXPECT_EQ(d.anim->GetInteger("Idle"), c.idle[s]) << KindName(kKinds[s]);
        EXPECT_EQ(d.anim->GetBool("Growl"), c.growl) << KindName(kKinds[s]);
        EXPECT_EQ(GamePlayPanel::GameOver, c.gameOver) << KindName(kKinds[s]);
        Destroy(d.object);
        Frames(1);
    }
}
// Takes the row's name for the test name in place of googletest's running number.
INSTANTIATE_TEST_SUITE_P(Rows, FrameParameters, ::testing::ValuesIn(kParamCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ControllerTest, TheGameOverFlagIsRaisedEveryFrameWhileDeadAndNeverLowered) {
    SmallDino d = Make(Kind::Comp);
    Frames(1);
    // An empty bar: regeneration runs first in the frame but stays below 0.01 for a while.
    d.health->SetFillAmount(0);
    Frames(1);
    EXPECT_TRUE(GamePlayPanel::GameOver);
    // Lowered by hand in place of the panel. Finding it up again after one more frame shows that
    // it is written in each frame spent dead, not just at the moment of dying.
    GamePlayPanel::GameOver = false;  // the gameplay panel resets it
    Frames(1);
    EXPECT_TRUE(GamePlayPanel::GameOver);
    // Health coming back does not lower it: only the panel does.
    d.health->SetFillAmount(1);
    Frames(1);
    EXPECT_TRUE(GamePlayPanel::GameOver);
    // "Idle" does follow the health back to 0, so the flag and the animation parameter part ways
    // after a recovery.
    EXPECT_EQ(d.anim->GetInteger("Idle"), 0);
}

// --- jumping -----------------------------------------------------------------------------

TEST_F(ControllerTest, CompJumpsWhileSpaceIsHeldAndSkipsStateThatFrame) {
    SmallDino d = Make(Kind::Comp, TinyController(DinoSpecies::Comp(), {"JumpLoop"}, {}));
    Frames(1);
    // 77 is a marker that none of the inputs here produce. If it is still there after the frame,
    // the controller did not write "State" at all.
    d.anim->SetInteger("State", 77);
    Key(KeyCode::Space, true);
    Key(KeyCode::W, true);
    Frames(1);
    EXPECT_FALSE(d.anim->GetBool("Onground"));
    EXPECT_EQ(d.anim->GetInteger("State"), 77);
    // In the jump loop holding Space no longer jumps: "State" is written again.
    d.anim->Play("Comp|JumpLoop");
    // The jump above left this false. It is raised by hand so that a second jump, which would
    // lower it again, could be seen.
    d.anim->SetBool("Onground", true);
    Frames(1);
    EXPECT_TRUE(d.anim->GetBool("Onground"));
    // W is still held, so the value written in place of the marker is the walking 1.
    EXPECT_EQ(d.anim->GetInteger("State"), 1);
}

TEST_F(ControllerTest, DiloJumpButtonWaitsForTheLandingToEnd) {
    SmallDino d = Make(Kind::Dilo, TinyController(DinoSpecies::Dilo(), {"JumpLoop", "StandJumpDown"}, {}));
    Frames(1);
    d.anim->Play("Dilo|JumpLoop");
    // The button only notes the wish in makePlayerJump. The frame step carries it out later, when
    // the animation allows it.
    d.dino->PlayerJump();
    d.anim->SetInteger("State", 77);
    // Two frames in the jump loop leave the wish pending and the ground bool untouched, while
    // "State" is written as usual: the marker 77 is replaced by 0.
    Frames(2);
    EXPECT_TRUE(d.dino->makePlayerJump);
    EXPECT_TRUE(d.anim->GetBool("Onground"));
    EXPECT_EQ(d.anim->GetInteger("State"), 0);
    // The landing animation still holds the jump back, so the flag must outlast this state too.
    d.anim->Play("Dilo|StandJumpDown");
    Frames(1);
    EXPECT_TRUE(d.dino->makePlayerJump);
    // Back in the standing state the waiting jump goes off within one frame. The flag is used up,
    // "Onground" falls, and "State" is left alone for that frame, so the new marker survives.
    d.anim->Play("Dilo|Stand");
    d.anim->SetInteger("State", 77);
    Frames(1);
    EXPECT_FALSE(d.dino->makePlayerJump);
    EXPECT_FALSE(d.anim->GetBool("Onground"));
    EXPECT_EQ(d.anim->GetInteger("State"), 77);
}

TEST_F(ControllerTest, RexDoesNotJump) {
    SmallDino d = Make(Kind::Rex);
    Frames(1);
    Key(KeyCode::Space, true);
    Frames(2);
    EXPECT_TRUE(d.anim->GetBool("Onground"));
    // For rex the Space key writes a "State" of its own, 100, and the ground bool stays as it was.
    EXPECT_EQ(d.anim->GetInteger("State"), 100);
}

// --- movement ----------------------------------------------------------------------------

TEST_F(ControllerTest, JoystickMovesTwentyUnitsAndTurnsHundredFiftyDegreesPerSecond) {
    for (Kind kind : kKinds) {
        SmallDino d = Make(kind);
        d.object->transform()->SetPosition(Vector3(0));
        // The start frame runs with the joystick at rest, so it adds no movement to the 60 frames
        // measured below.
        Frames(1);
        Axis("Vertical", 1);
        // Sixty frames at the default 1/60 s make one second, hence 20 units at full stick.
        Frames(60);
        EXPECT_NEAR(d.object->transform()->position().z, 20.0f, 1e-3f) << KindName(kind);
        Axis("Vertical", 0);
        Axis("Horizontal", 1);
        // Half a second at 150 degrees a second gives a heading of 75 degrees.
        Frames(30);
        EXPECT_NEAR(Heading(d.object), 75.0f, 1e-2f) << KindName(kind);
        // Forward is the dinosaur's own: half a second more at 75 degrees.
        Axis("Horizontal", 0);
        // Half a stick for half a second covers 20 * 0.5 * 0.5 = 5 units. Along a heading of 75
        // degrees that splits into about 4.83 in x and 1.29 in z.
        Axis("Vertical", 0.5f);
        const Vector3 before = d.object->transform()->position();
        Frames(30);
        const Vector3 moved = d.object->transform()->position() - before;
        EXPECT_NEAR(moved.x, 5.0f * std::sin(glm::radians(75.0f)), 1e-3f) << KindName(kind);
        EXPECT_NEAR(moved.z, 5.0f * std::cos(glm::radians(75.0f)), 1e-3f) << KindName(kind);
        Axis("Vertical", 0);
        Destroy(d.object);
        Frames(1);
    }
}

// Neither an empty health bar nor eating blocks the joystick: half a second of full backward stick
// still moves the object 10 units back.
TEST_F(ControllerTest, MovementGoesOnWhileDeadOrEating) {
    SmallDino d = Make(Kind::Rex);
    Frames(1);
    d.health->SetFillAmount(0);
    d.dino->makePlayerEat = true;
    Axis("Vertical", -1);
    Frames(30);
    EXPECT_NEAR(d.object->transform()->position().z, -10.0f, 1e-3f);
}

// --- running -----------------------------------------------------------------------------

TEST_F(ControllerTest, RunToggleDrainsWhileForwardHoldsWhenReleasedAndRefills) {
    for (Kind kind : kKinds) {
        SmallDino d = Make(kind);
        Frames(1);
        // Each call flips the run. The counter follows the flag, 1 while on and 0 while off, and
        // the red button is shown on top of the green one, which stays active in both cases.
        d.dino->PlayerRun();
        EXPECT_TRUE(d.dino->makePlayerRun);
        EXPECT_EQ(d.dino->runCounter, 1);
        EXPECT_TRUE(d.green->activeSelf());
        EXPECT_TRUE(d.red->activeSelf());
        Axis("Vertical", 1);
        Seconds(2);
        // Draining takes 0.05 of the bar a second, so two seconds leave 0.9.
        EXPECT_NEAR(d.sprint->fillAmount(), 1 - 0.05f * 2, 1e-4f) << KindName(kind);
        // There are two ways to show a run: species with RunDisplay::Bool raise the bool
        // "makePlayerRun", while dilo uses "State" 4 and must leave the bool false.
        const bool shows = SpeciesOf(kind).runDisplay == RunDisplay::Bool;
        EXPECT_EQ(d.anim->GetBool("makePlayerRun"), shows) << KindName(kind);
        EXPECT_EQ(d.anim->GetInteger("State"), kind == Kind::Dilo ? 4 : 1);
        // Joystick released with running on: the bar stays put.
        Axis("Vertical", 0);
        Seconds(1);
        EXPECT_NEAR(d.sprint->fillAmount(), 0.9f, 1e-4f) << KindName(kind);
        EXPECT_EQ(d.anim->GetBool("makePlayerRun"), shows);
        d.dino->PlayerRun();
        EXPECT_FALSE(d.dino->makePlayerRun);
        EXPECT_EQ(d.dino->runCounter, 0);
        EXPECT_TRUE(d.green->activeSelf());
        EXPECT_FALSE(d.red->activeSelf());
        Seconds(2);
        // With the run switched off the bar fills by 0.03 a second: 0.9 becomes 0.96 after two
        // seconds.
        EXPECT_NEAR(d.sprint->fillAmount(), 0.9f + 0.03f * 2, 1e-4f) << KindName(kind);
        EXPECT_FALSE(d.anim->GetBool("makePlayerRun"));
        Destroy(d.object);
        Frames(1);
    }
}

// The run key as a toggle: one press runs, the next walks; stopping ends it, a press while
// standing waits for the first step, an empty bar ends it. Held (the default), a tap is
// only a tap. "State" shows it: comp 4 and rex 3 run, 1 walks, 0 stands.
TEST_F(ControllerTest, TheRunKeyAsAToggleRunsFromOnePressToTheNextOrUntilTheDinosaurStops) {
    // One step of a session with the keyboard, together with what the dinosaur must show at the
    // end of it.
    struct Step {
        const char* what;
        // The tap presses Shift for one frame and lets it go before the second, in which the
        // result is read.
        bool tapShift, holdW;
        float sprint;  // below 0: leave the bar as it is
        bool running;  // with toggle
        bool moving;
    };
    // The rows form one continuous sequence on the same dinosaur, so each depends on the state
    // left by the one before. The tap while standing, for instance, shows its effect only in the
    // row after it. Reordering rows changes what they mean.
    const Step steps[] = {
        {"walking", false, true, -1, false, true},
        {"a tap while walking runs", true, true, -1, true, true},
        {"and it goes on with the key up", false, true, -1, true, true},
        {"the next tap walks", true, true, -1, false, true},
        {"a tap runs again", true, true, -1, true, true},
        {"stopping ends it", false, false, -1, false, false},
        {"walking on does not run", false, true, -1, false, true},
        {"a tap while standing", true, false, -1, false, false},
        {"waits for the first step", false, true, -1, true, true},
        {"an empty bar ends it", false, true, 0.005f, false, true},
    };
    // The same sequence runs in both modes. With "hold", no row may end in a run, because Shift is
    // already up again when the result is read.
    for (const char* mode : {"toggle", "hold"}) {
        ASSERT_FALSE(GameSettings::Override(std::string("run=") + mode));
        for (Kind kind : {Kind::Comp, Kind::Rex}) {
            SmallDino d = Make(kind);
            Frames(1);
            const int run = kind == Kind::Comp ? 4 : 3;
            for (const Step& s : steps) {
                // 0.005 lies under the limit of 0.01 at which the bar counts as empty, so the run
                // has to end in this step.
                if (s.sprint >= 0) d.sprint->SetFillAmount(s.sprint);
                Key(KeyCode::W, s.holdW);
                Key(KeyCode::LeftShift, s.tapShift);
                Frames(1);
                Key(KeyCode::LeftShift, false);
                // This second frame, with the key up, is what tells the modes apart: a toggle
                // keeps running through it and a held key does not.
                Frames(1);
                const bool running = std::string(mode) == "toggle" && s.running;
                EXPECT_EQ(d.anim->GetInteger("State"), running    ? run
                                                       : s.moving ? 1
                                                                  : 0)
                    << mode << ", " << KindName(kind) << ": " << s.what;
                // Filled after each step, so that neither the drain nor the step with the empty
                // bar influences the following rows.
                d.sprint->SetFillAmount(1);
            }
            Key(KeyCode::W, false);
            Destroy(d.object);
            Frames(1);
        }
    }
    // The override is not tied to a dinosaur, so it is taken back here to keep "hold" from
    // carrying over into later tests.
    GameSettings::Reset();
}

TEST_F(ControllerTest, AnEmptySprintBarSwitchesRunningOffAndDiloFallsBackToWalking) {
    SmallDino d = Make(Kind::Dilo);
    Frames(1);
    d.dino->PlayerRun();
    Axis("Vertical", 1);
    Frames(1);
    EXPECT_EQ(d.anim->GetInteger("State"), 4);
    // Just under the limit of 0.01, so the next frame has to end the run by itself, without a
    // second press of the button.
    d.sprint->SetFillAmount(0.0099f);
    Frames(1);
    EXPECT_FALSE(d.dino->makePlayerRun);
    EXPECT_EQ(d.dino->runCounter, 0);
    EXPECT_TRUE(d.green->activeSelf());
    EXPECT_FALSE(d.red->activeSelf());
    EXPECT_EQ(d.anim->GetInteger("State"), 1);
    // The frame that switches the run off already refills: 0.0099 + 0.0005 = 0.0104. No drain is
    // taken in that frame.
    EXPECT_NEAR(d.sprint->fillAmount(), 0.0099f + 0.03f / 60, 1e-6f);
}

TEST_F(ControllerTest, TheRunBoolIsWrittenOnlyWhenTheSpeciesIsTheSelectedOne) {
    for (Kind kind : {Kind::Comp, Kind::Rex}) {
        SmallDino d = Make(kind);
        // 1 stands for neither comp nor rex, so this overrides the selection that Make has just
        // set.
        gm->selectedGun = 1;
        Frames(1);
        d.dino->PlayerRun();
        Axis("Vertical", 1);
        Frames(10);
        EXPECT_FALSE(d.anim->GetBool("makePlayerRun")) << KindName(kind);
        // The run itself is active and uses up the bar. It is only its display in the animator
        // that waits for the selection.
        EXPECT_LT(d.sprint->fillAmount(), 1.0f);
        gm->selectedGun = static_cast<int>(kind);
        // One frame after the selection is put right the bool is up, without another press, so it
        // is worked out anew from the current state.
        Frames(1);
        EXPECT_TRUE(d.anim->GetBool("makePlayerRun")) << KindName(kind);
        Axis("Vertical", 0);
        Destroy(d.object);
        Frames(1);
    }
}

TEST_F(ControllerTest, HandlersOfAnInactiveDinosaurDoNothing) {
    SmallDino d = Make(Kind::Dilo);
    Frames(1);
    d.object->SetActive(false);
    // Both handlers must ignore the call completely: no flag is set and the red button is not
    // shown.
    d.dino->PlayerRun();
    d.dino->PlayerJump();
    EXPECT_FALSE(d.dino->makePlayerRun);
    EXPECT_FALSE(d.dino->makePlayerJump);
    EXPECT_FALSE(d.red->activeSelf());
    d.object->SetActive(true);
    // Works at once after reactivation, with no frame in between, and the ignored calls above have
    // left no trace.
    d.dino->PlayerRun();
    EXPECT_TRUE(d.dino->makePlayerRun);
}

// --- upright recovery --------------------------------------------------------------------

TEST_F(ControllerTest, SpellsOnTheSideAddUpAndResetTheDinosaurUprightFacingForward) {
    SmallDino d = Make(Kind::Comp);
    Frames(1);
    Transform* t = d.object->transform();
    t->SetRotation(Math::Euler(0, 40, 90));
    Seconds(0.6);
    // Standing upright for half a second neither clears nor lowers the counter, which is why two
    // short spells can add up.
    t->SetRotation(Math::Euler(0, 40, 0));
    Seconds(0.5);
    EXPECT_NEAR(d.dino->reSetCounter, 0.6f, 1e-4f);
    t->SetRotation(Math::Euler(0, 40, 90));
    // 22 frames bring the sum to 0.6 + 0.367 = 0.967 s, which is not yet enough. Three more make
    // 1.017 s and cross the limit of one second.
    Frames(22);
    EXPECT_NEAR(Math::EulerAngles(t->rotation()).z, 90.0f, 1e-3f);
    Frames(3);
    // The reset goes to the identity, so the 40 degrees of heading are lost along with the roll.
    ExpectRotation(t->rotation(), Math::Identity(), "reset");
    EXPECT_FLOAT_EQ(d.dino->reSetCounter, 0);
}

// The limits are tested a degree on either side. A roll of -90 reads as 270 and so falls outside,
// which means that lying on that side does not count.
TEST_F(ControllerTest, OnlyARollBetweenEightyAndTwoHundredSixtyDegreesCounts) {
    const struct {
        float roll;
        bool counts;
    } cases[] = {{79, false}, {81, true}, {200, true}, {259, true}, {261, false}, {-90, false}, {0, false}};
    for (const auto& c : cases) {
        SmallDino d = Make(Kind::Rex);
        Frames(1);
        d.object->transform()->SetRotation(Math::Euler(0, 0, c.roll));
        // Six frames are a tenth of a second: enough to make the counter positive and far too
        // short to trigger the reset that would clear it.
        Frames(6);
        EXPECT_EQ(d.dino->reSetCounter > 0, c.counts) << "roll " << c.roll;
        Destroy(d.object);
        Frames(1);
    }
}

// --- the physics step --------------------------------------------------------------------

TEST_F(ControllerTest, CompWalkingTurnsLeftFasterThanRight) {
    auto walk = TinyController(DinoSpecies::Comp(), {"Walk"}, {{"Walk", 1}, {"Walk", 2}, {"Walk", -2}});
    float turned[2] = {};
    for (int side = 0; side < 2; ++side) {
        SmallDino d = Make(Kind::Comp, walk);
        // Frames of 0.02 s are used so that each frame carries one physics step and the turns of
        // both steps can be counted together.
        Frames(1, 0.02f);
        d.anim->Play("Comp|Walk");
        Axis("Horizontal", side == 0 ? -1.0f : 1.0f);
        // One fixed step per frame at this frame time: 50 steps in the second.
        const float before = Heading(d.object);
        Frames(50, 0.02f);
        // DeltaAngle gives the shortest signed turn, between -180 and 180. The left turn of 250
        // degrees therefore comes out as -250 + 360 = 110.
        turned[side] = Math::DeltaAngle(before, Heading(d.object));
        // The balance leans with the turn and sits at its limit of 7.5, positive to the left and
        // negative to the right.
        EXPECT_FLOAT_EQ(d.dino->balance, side == 0 ? 7.5f : -7.5f);
        Axis("Horizontal", 0);
        Destroy(d.object);
        Frames(1, 0.02f);
    }
    // Left: 150 degrees of the frame step and 2 degrees each physics step; right: only 150.
    EXPECT_NEAR(turned[0], -150.0f - 100.0f + 360.0f, 0.05f);
    EXPECT_NEAR(turned[1], 150.0f, 0.05f);
}

TEST_F(ControllerTest, TheFacingLockStopsJoystickSteeringButNotTheKeys) {
    auto walk = TinyController(DinoSpecies::Comp(), {"Walk"}, {});
    SmallDino d = Make(Kind::Comp, walk);
    Frames(1, 0.02f);
    d.anim->Play("Comp|Walk");
    // This flag is the lock. It takes away the part of the joystick turn that the physics step
    // adds, and the balance that goes with it.
    d.dino->CpiZero = true;
    d.dino->timer = 1000;
    Axis("Horizontal", -1);
    const float before = Heading(d.object);
    Frames(10, 0.02f);
    // What remains is the frame step: 150 * 0.02 * 10 = 30 degrees. Without the lock the physics
    // step would add 2 degrees for each of the ten steps.
    EXPECT_NEAR(Math::DeltaAngle(before, Heading(d.object)), -30.0f, 0.01f);
    EXPECT_FLOAT_EQ(d.dino->balance, 0);
    Axis("Horizontal", 0);
    Key(KeyCode::A, true);
    const float keyed = Heading(d.object);
    Frames(10, 0.02f);
    // The key turns through the physics step alone, 2 degrees in each of ten steps, and it raises
    // the balance although the lock is still set.
    EXPECT_NEAR(Math::DeltaAngle(keyed, Heading(d.object)), -20.0f, 0.01f);
    EXPECT_GT(d.dino->balance, 0);
}

TEST_F(ControllerTest, TakeOffStatesKeepOngroundFalseUntilAContactWithGround) {
    auto jump = TinyController(DinoSpecies::Dilo(), {"StandJumpUp", "JumpLoop"}, {});
    SmallDino d = Make(Kind::Dilo, jump);
    Frames(1, 0.02f);
    d.anim->Play("Dilo|StandJumpUp");
    // Raised by hand so that the take-off state has something to lower. One frame must be enough.
    d.anim->SetBool("Onground", true);
    Frames(1, 0.02f);
    EXPECT_FALSE(d.anim->GetBool("Onground"));
    d.anim->Play("Dilo|JumpLoop");
    Frames(1, 0.02f);
    // Only a contact with "Ground" sets it again (see the template tests).
    EXPECT_FALSE(d.anim->GetBool("Onground"));
}

TEST_F(ControllerTest, DiloSetsTheWorldGravityFromItsScaleEveryPhysicsStep) {
    SmallDino d = Make(Kind::Dilo);
    Frames(2, 0.02f);
    // At scale 1 the gravity is -40, and it grows in proportion to the scale.
    EXPECT_FLOAT_EQ(Physics::gravity().y, -40.0f);
    // The three axes differ on purpose: the result of 0.5 shows that the scale is read from x, and
    // -40 * 0.5 gives the -20 below.
    d.object->transform()->SetLocalScale(Vector3(0.5f, 2, 2));
    Frames(1, 0.02f);
    EXPECT_FLOAT_EQ(d.dino->Scale, 0.5f);
    EXPECT_FLOAT_EQ(Physics::gravity().y, -20.0f);
    // The setting outlives the dinosaur; the other species never touch it.
    Destroy(d.object);
    Frames(1, 0.02f);
    Make(Kind::Comp);
    // Five physics steps with a comp present leave the value where the dilo put it. A level that
    // mixes species therefore depends on which dilo stepped last.
    Frames(5, 0.02f);
    EXPECT_FLOAT_EQ(Physics::gravity().y, -20.0f);
}

// --- bending after animation -------------------------------------------------------------

TEST_F(ControllerTest, BalanceBendsTailAndSpineOnAFreshPoseEachFrame) {
    for (Kind kind : kKinds) {
        SmallDino d = Make(kind);
        const DinoSpecies& sp = SpeciesOf(kind);
        Frames(1);
        // Decays in the frame step, then the limit cuts it to 7.5 after animation.
        d.dino->balance = 9;
        Frames(1);
        EXPECT_FLOAT_EQ(d.dino->balance, 7.5f);
        // temp holds the balance with its sign turned, for the bones that bend against it.
        EXPECT_FLOAT_EQ(d.dino->temp, -7.5f);
        // A turn of 7.5 degrees about this axis is the same as -7.5 about +z. The two pose forms
        // therefore describe the same tail and spine bend, written in different ways.
        const Vector3 back(0, 0, -1);
        for (DinoBone b : sp.tail) {
            const Quaternion want =
                sp.poseForm == PoseForm::EulerChain ? Math::Euler(0, 0, -7.5f) : Math::AngleAxis(7.5f, back);
            ExpectRotation(d.Bone(b)->localRotation(), want, KindName(kind) + " tail");
        }
        for (DinoBone b : sp.spine) {
            const Quaternion want =
                sp.poseForm == PoseForm::EulerChain ? Math::Euler(0, 0, 7.5f) : Math::AngleAxis(-7.5f, back);
            ExpectRotation(d.Bone(b)->localRotation(), want, KindName(kind) + " spine");
        }
        // The necks do differ between the forms. Here the bones take the balance in the shares 2,
        // 2, 1, 1/2 and 1 from Neck0 up to the head, giving 15, 15, 7.5, 3.75 and 7.5 degrees.
        if (sp.poseForm == PoseForm::AngleAxisChain) {
            ExpectRotation(d.Bone(DinoBone::Neck0)->localRotation(), Math::AngleAxis(-15, back), "neck0");
            ExpectRotation(d.Bone(DinoBone::Neck1)->localRotation(), Math::AngleAxis(-15, back), "neck1");
            ExpectRotation(d.Bone(DinoBone::Neck2)->localRotation(), Math::AngleAxis(-7.5f, back), "neck2");
            ExpectRotation(d.Bone(DinoBone::Neck3)->localRotation(), Math::AngleAxis(-3.75f, back), "neck3");
            ExpectRotation(d.Bone(DinoBone::Head)->localRotation(), Math::AngleAxis(-7.5f, back), "head");
        } else {
            // In the Euler form each neck bone and the head take the plain balance, with the sign
            // of the spine.
            for (DinoBone b : {DinoBone::Neck0, DinoBone::Neck1, DinoBone::Neck2, DinoBone::Head})
                ExpectRotation(d.Bone(b)->localRotation(), Math::Euler(0, 0, 7.5f), "rex neck and head");
        }
        ExpectRotation(d.Bone(DinoBone::Jaw)->localRotation(), Math::Identity(),
                       KindName(kind) + " jaw at rest");
        // The next frame bends the new pose again by the decayed balance; nothing piles up.
        Frames(1);
        // For dilo, with a decay of 0.3 a frame, this is 7.2. Had the bend been added to the pose
        // of the frame before, the tail would stand at about 14.7 instead.
        const float decayed = 7.5f - sp.balanceDecay;
        EXPECT_FLOAT_EQ(d.dino->balance, decayed);
        const Quaternion want = sp.poseForm == PoseForm::EulerChain ? Math::Euler(0, 0, -decayed)
                                                                    : Math::AngleAxis(decayed, back);
        ExpectRotation(d.Bone(sp.tail.back())->localRotation(), want, KindName(kind) + " tail next frame");
        Destroy(d.object);
        Frames(1);
    }
}

TEST_F(ControllerTest, GrowlingInAStrafeOpensTheJawFiveDegreesAFrameToForty) {
    for (Kind kind : kKinds) {
        SmallDino d = Make(kind, TinyController(SpeciesOf(kind), {"Strafe+"}, {}));
        Frames(1);
        d.anim->Play(SpeciesOf(kind).prefix + "Strafe+");
        Key(KeyCode::E, true);
        // Three frames of 5 degrees give -15. Opening counts downwards, so a wider jaw is a more
        // negative value.
        Frames(3);
        EXPECT_FLOAT_EQ(d.dino->open, -15);
        ExpectRotation(d.Bone(DinoBone::Jaw)->localRotation(), Math::AngleAxis(-15, Vector3(-1, 0, 0)),
                       KindName(kind) + " jaw");
        // Ten more steps would reach -65, but the value stops at -40.
        Frames(10);
        EXPECT_FLOAT_EQ(d.dino->open, -40);
        Key(KeyCode::E, false);
        // Closing is slower than opening: 1 degree a frame, so two frames lead from -40 to -38.
        Frames(2);
        EXPECT_FLOAT_EQ(d.dino->open, -38);
        Destroy(d.object);
        Input().ReleaseAll();
        Frames(1);
    }
}

TEST_F(ControllerTest, CompLooksDownWithTheLookControlBendingFrontSpineArmsNeckAndHead) {
    SmallDino d = Make(Kind::Comp);
    Frames(1);
    Input().SetMouseButton(1, true);
    Axis("Mouse Y", 1);
    Frames(2);
    EXPECT_FLOAT_EQ(d.dino->pitch2, -16);
    EXPECT_FLOAT_EQ(d.dino->pitch, 0);  // -1 cut to its lower limit
    // The axis for nodding. Spine0 and the first two neck bones take pitch2 as it is, while Arm1
    // and the head take it with the opposite sign, so the head turns back part of the bend below
    // it.
    const Vector3 nod(-1, 0, 0);
    ExpectRotation(d.Bone(DinoBone::Spine0)->localRotation(), Math::AngleAxis(-16, nod), "spine0");
    // Spine1, like Neck2 further on, must stay at rest: the look bends chosen bones, not the whole
    // chain.
    ExpectRotation(d.Bone(DinoBone::Spine1)->localRotation(), Math::Identity(), "spine1");
    ExpectRotation(d.Bone(DinoBone::Arm1)->localRotation(), Math::AngleAxis(16, nod), "arm1");
    ExpectRotation(d.Bone(DinoBone::Arm2)->localRotation(), Math::AngleAxis(16, Vector3(0, -1, 0)), "arm2");
    ExpectRotation(d.Bone(DinoBone::Neck0)->localRotation(), Math::AngleAxis(-16, nod), "neck0");
    ExpectRotation(d.Bone(DinoBone::Neck1)->localRotation(), Math::AngleAxis(-16, nod), "neck1");
    ExpectRotation(d.Bone(DinoBone::Neck2)->localRotation(), Math::Identity(), "neck2");
    ExpectRotation(d.Bone(DinoBone::Head)->localRotation(), Math::AngleAxis(16, nod), "head");
    // Released, the look comes back to rest by 1 degree a frame.
    Input().SetMouseButton(1, false);
    Frames(1);
    EXPECT_FLOAT_EQ(d.dino->pitch2, -15);
}

TEST_F(ControllerTest, CompTurnCutToTheRunningLimitStaysCut) {
    SmallDino d = Make(Kind::Comp, TinyController(DinoSpecies::Comp(), {"Run"}, {}));
    Frames(1);
    Input().SetMouseButton(1, true);
    // 12 is above the 7.5 allowed while running, so the bending step has to cut it.
    d.dino->turn = 12;
    d.anim->Play("Comp|Run");
    Frames(1);
    EXPECT_FLOAT_EQ(d.dino->turn, 7.5f);
    // The stand would not cut the value itself. Still finding 7.5 after three frames shows that
    // the limit was written into the field and not just applied to the pose.
    d.anim->Play("Comp|Stand");
    Frames(3);
    EXPECT_FLOAT_EQ(d.dino->turn, 7.5f);
}

TEST_F(ControllerTest, NothingIsBentWhileTheAnimatorIsDisabled) {
    SmallDino d = Make(Kind::Dilo);
    Frames(1);
    d.anim->SetEnabled(false);
    d.dino->balance = 9;
    Frames(1);
    // The frame step still takes off its 0.3, but the cut to 7.5 is missing. The limit belongs to
    // the bending step, which is skipped as a whole along with the bones.
    EXPECT_FLOAT_EQ(d.dino->balance, 8.7f);
    ExpectRotation(d.Bone(DinoBone::Tail0)->localRotation(), Math::Identity(), "tail0");
}

// --- frame counter and pitch -------------------------------------------------------------

TEST_F(ControllerTest, TheWalkingCompGetsANewPitchOnFrameElevenOncePerPass) {
    SmallDino d = Make(Kind::Comp, TinyController(DinoSpecies::Comp(), {"Walk"}, {}));
    Frames(1);
    // 5 lies well outside the range the controller picks from, so any new pitch is easy to tell
    // from the old one.
    d.source->pitch = 5;
    // Play takes the time as a share of the whole pass. The counter divides a pass into 30 frames,
    // so 11/30 lands on frame 11.
    d.anim->Play("Comp|Walk", 0, 11.0f / 30);
    Frames(1);
    EXPECT_EQ(d.dino->animcount, 11);
    EXPECT_TRUE(d.dino->soundplayed);
    EXPECT_GE(d.source->pitch, 1.0f);
    EXPECT_LE(d.source->pitch, 1.25f);
    // Still on frame 11: the latch holds.
    d.source->pitch = 5;
    d.anim->Play("Comp|Walk", 0, 11.0f / 30);
    Frames(1);
    EXPECT_FLOAT_EQ(d.source->pitch, 5);
    // Another frame opens the latch; outside the walk nothing changes it.
    Frames(2);
    EXPECT_FALSE(d.dino->soundplayed);
    // The same frame number in another state, with the latch open, must leave the pitch alone:
    // state and frame have to match together.
    d.anim->Play("Comp|Stand", 0, 11.0f / 30);
    Frames(1);
    EXPECT_FLOAT_EQ(d.source->pitch, 5);
}

// The same mechanism with another pair of state and frame: frame 10 of the sleep loop picks a
// pitch between 1.5 and 1.6.
TEST_F(ControllerTest, SleepingDiloGetsAHighPitchOnFrameTen) {
    SmallDino d = Make(Kind::Dilo, TinyController(DinoSpecies::Dilo(), {"SleepLoop"}, {}));
    Frames(1);
    d.anim->Play("Dilo|SleepLoop", 0, 10.0f / 30);
    Frames(1);
    EXPECT_GE(d.source->pitch, 1.5f);
    EXPECT_LE(d.source->pitch, 1.6f);
}

// --- state behaviour ---------------------------------------------------------------------

TEST_F(ControllerTest, PlayerOnStateLowersBothAttackBoolsWhenItsStateIsEntered) {
    Json data = {
        {"parameters",
         Json::array({{{"name", "Attack1"}, {"type", "bool"}}, {{"name", "Attack2"}, {"type", "bool"}}})},
        {"states",
         Json::array({{{"name", "Dilo|Stand"}},
                      {{"name", "Dilo|StandAttackA"}, {"behaviours", Json::array({"PlayerOnState"})}}})}};
    // A bare object with an animator is enough, since the behaviour is attached to the state in
    // the controller data and needs no dinosaur class.
    GameObject* o = GameObject::Create("Attacker");
    auto* anim = o->AddComponent<Animator>();
    anim->controller = AnimatorController::FromJson(data, "<attack>");
    Frames(1);
    anim->SetBool("Attack1", true);
    anim->SetBool("Attack2", true);
    // The checks follow with no frame in between, so the behaviour has to run as part of Play when
    // the state is entered.
    anim->Play("Dilo|StandAttackA");
    EXPECT_FALSE(anim->GetBool("Attack1"));
    EXPECT_FALSE(anim->GetBool("Attack2"));
}

// --- skins -------------------------------------------------------------------------------

TEST_F(ControllerTest, DiloWearsTheSelectedSkinTheOthersKeepTheirs) {
    std::vector<std::shared_ptr<Texture2D>> skins;
    for (int i = 0; i < 3; ++i)
        skins.push_back(Texture2D::Create(1, 1, {static_cast<uint8_t>(80 * i), 0, 0, 255}));
    for (Kind kind : {Kind::Dilo, Kind::Comp}) {
        SmallDino d = Make(kind);
        auto* body = d.Bone(DinoBone::Spine0)->gameObject()->AddComponent<SegmentBody>();
        // The test keeps its own pointer to the material, so it can see a texture that the
        // controller sets on the body's material.
        auto shared = std::make_shared<Material>("Standard");
        body->materials = {shared};
        d.dino->skin = skins;
        d.dino->rend = body;
        // The selection is static and set before the start frame. It counts from 0, so 2 means the
        // third skin.
        DinoSelection::skinCounter = 2;
        Frames(1);
        EXPECT_EQ(shared->mainTexture, kind == Kind::Dilo ? skins[2] : nullptr) << KindName(kind);
        Destroy(d.object);
        Frames(1);
    }
}

TEST_F(ControllerTest, ASkinIndexWithoutASkinIsReportedAndTheTextureStays) {
    LogCapture log;
    SmallDino d = Make(Kind::Dilo);
    auto* body = d.Bone(DinoBone::Spine0)->gameObject()->AddComponent<SegmentBody>();
    auto shared = std::make_shared<Material>("Standard");
    body->materials = {shared};
    d.dino->skin = {Texture2D::Create(1, 1, {1, 2, 3, 255})};
    d.dino->rend = body;
    // Index 4 with a list of one skin: the controller must write a message and leave the texture
    // empty instead of reading past the end.
    DinoSelection::skinCounter = 4;
    Frames(1);
    EXPECT_EQ(shared->mainTexture, nullptr);
    EXPECT_TRUE(log.Contains("/Dilo: dilo_cs has no skin 4 (skins: 1)"));
}

// --- what the classes show outside -------------------------------------------------------

std::vector<std::string> FieldNames(const TypeInfo& type) {
    std::vector<std::string> out;
    for (const FieldInfo* f : type.AllFields()) out.push_back(f->name);
    return out;
}

TEST(SpeciesClasses, ReflectTheirFieldsInOrderAndOnlyTheirOwn) {
    const std::vector<std::string> dilo = FieldNames(dilo_cs::StaticType());
    const std::vector<std::string> head = {"EnemyHealthBarShow",
                                           "EnemyHealthBar",
                                           "myHealthBar",
                                           "mySprintBar",
                                           "EatButtonActive",
                                           "AttackButtonActive",
                                           "PickButtonActive",
                                           "RunButtonGreen",
                                           "RunButtonRed",
                                           "Cube",
                                           "Cube2",
                                           "AttackNames",
                                           "skin",
                                           "rend",
                                           "Spine0"};
    // The range taken below would run past the end of a shorter list, so the test stops here in
    // that case.
    ASSERT_GE(dilo.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(dilo.begin(), dilo.begin() + static_cast<long>(head.size())), head);
    // Only the beginning and the end are compared name by name. The fields between them are
    // covered for the other species by the spot checks that follow.
    const std::vector<std::string> tail = {"Target",       "isEnemykilled", "Attack2",     "healthBarMinus",
                                           "attackNow",    "CpiZero",       "timer",       "makePlayerEat",
                                           "hitInfo",      "makePlayerRun", "runCounter",  "makePlayerJump",
                                           "reSetCounter", "animcount",     "soundplayed", "Scale",
                                           "turn",         "pitch",         "pitch2",      "open",
                                           "balance",      "temp"};
    EXPECT_EQ(std::vector<std::string>(dilo.end() - static_cast<long>(tail.size()), dilo.end()), tail);

    auto has = [](const std::vector<std::string>& v, const char* n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    const auto comp = FieldNames(comp_cs::StaticType());
    const auto rex = FieldNames(rex_cs::StaticType());
    EXPECT_TRUE(has(comp, "dinoatack") && has(comp, "reset") && has(comp, "Tail8") && has(comp, "Arm2"));
    // Tail8 is present and Tail9 is not, which pins down where comp's tail ends.
    EXPECT_FALSE(has(comp, "skin") || has(comp, "makePlayerJump") || has(comp, "Scale") ||
                 has(comp, "Tail9"));
    EXPECT_TRUE(has(rex, "dinoatack") && has(rex, "Tail6") && has(rex, "Neck2"));
    // The missing names match the gaps in the skeleton: rex has no bones Tail0 or Arm1, and so no
    // fields for them.
    EXPECT_FALSE(has(rex, "Tail0") || has(rex, "Spine3") || has(rex, "Neck3") || has(rex, "Arm1") ||
                 has(rex, "reset"));
    EXPECT_FALSE(has(dilo, "dinoatack") || has(dilo, "reset"));
    EXPECT_EQ(dilo_cs::StaticType().FindMethod("PlayerJump") != nullptr, true);
    // Comp does jump, but by the Space key in its frame step, so it offers no handler that a
    // button could call.
    EXPECT_EQ(comp_cs::StaticType().FindMethod("PlayerJump"), nullptr);
}

TEST(SpeciesClasses, EachClassHasItsOwnSharedFlagsInTheSignals) {
    // Opposite values for the same flag name in two classes would show up if both shared one
    // variable.
    dilo_cs::attacking = true;
    comp_cs::attacking = false;
    rex_cs::animalIsRunning = true;
    // The signals name each static as class, dot, flag, so the same flag of different classes gets
    // separate entries.
    const Json signals = EncodeStatics();
    EXPECT_EQ(signals["dilo_cs.attacking"], true);
    EXPECT_EQ(signals["comp_cs.attacking"], false);
    EXPECT_EQ(signals["rex_cs.animalIsRunning"], true);
    EXPECT_TRUE(signals.contains("comp_cs.PlayerEatingAnimal"));
    // Statics outlive the test, so the two raised here are lowered again for whatever runs next.
    dilo_cs::attacking = false;
    rex_cs::animalIsRunning = false;
}

}  // namespace
