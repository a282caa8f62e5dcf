// The real dinosaurs: their templates, animator controllers, clips and the HUD, placed over a
// flat terrain named "Ground" and driven as a player would (joystick axes, HUD clicks, keys).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/menus/dino_selection.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/script_click.h"
#include "tests/game/dino/dino_fixture.h"

using namespace engine;
using namespace dinotest;

namespace {

// Tests that loop over this list load a fresh level for each species, so their failure messages
// carry KindName to tell which pass went wrong.
constexpr Kind kKinds[] = {Kind::Dilo, Kind::Comp, Kind::Rex};

struct TemplateTest : DinoWorld {
    // Each Level call overwrites this, and the helpers below read it, so they speak of the
    // dinosaur loaded last and need a Level call first.
    DinoController* dino = nullptr;

    DinoController* Level(Kind kind) {
        dino = LoadLevel(kind);
        EXPECT_NE(dino, nullptr);
        return dino;
    }
    // Lets the dinosaur drop onto the ground and settle.
    void Settle() { Frames(40); }
    Vector3 Position() const { return dino->transform()->position(); }
    // Yaw in degrees, which wraps at a full turn. Compare two headings through Math::DeltaAngle,
    // not by subtraction.
    float Heading() const { return Math::EulerAngles(dino->transform()->rotation()).y; }
    // Clicks through ScriptClick, so a target that cannot be clicked fails the test with the
    // reason from whyNot. The ASSERT macros return from this helper only, and the calling test
    // carries on after a failure.
    void Click(const std::string& path) {
        GameObject* target = GameObject::Find(path);
        ASSERT_NE(target, nullptr) << path;
        std::string whyNot;
        ASSERT_TRUE(ScriptClick(*target, whyNot)) << path << ": " << whyNot;
    }
};

TEST_F(TemplateTest, EachDinosaurLoadsWiredWithEveryBoneFound) {
    for (Kind kind : kKinds) {
        // Declared before Level so that it also catches what loading logs, and made anew for each
        // species. Any line logged by the end of the second frame is a failure.
        LogCapture log;
        Level(kind);
        Frames(2);
        for (const std::string& line : log.Lines()) ADD_FAILURE() << KindName(kind) << " logged: " << line;
        const DinoSpecies& sp = SpeciesOf(kind);
        for (const DinoBonePath& p : sp.bonePaths)
            EXPECT_NE(dino->Bone(p.bone).Get(), nullptr) << KindName(kind) << " " << p.path;
        EXPECT_NE(dino->anim.Get(), nullptr);
        EXPECT_NE(dino->source.Get(), nullptr);
        GameObject* bar = GameObject::Find("/DinoHud/Vitals/HealthBack/HealthBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(dino->myHealthBar.Get(), bar->GetComponent<Image>());
        // The red face starts hidden, so Find (active objects only) does not see it.
        EXPECT_EQ(dino->RunButtonRed->transform()->parent(),
                  GameObject::Find("/DinoHud/RunButton")->transform());
        EXPECT_FALSE(dino->RunButtonRed->activeSelf());
        EXPECT_EQ(dino->Cube->transform()->parent(), dino->transform());
        EXPECT_EQ(dino->AttackNames, (std::vector<std::string>{"Attack1", "Attack2"}));
        EXPECT_EQ(dino->gameObject()->tag, "dino");
        // The names and material the animals and the atmosphere zones look for.
        GameObject* body = dino->transform()->Find("Diloa")->gameObject();
        EXPECT_EQ(body->GetComponent<Collider>()->sharedMaterial()->name, "Player");
        EXPECT_NE(dino->transform()->Find("Dilo"), nullptr);
        // The animator's resting state is the species prefix plus "Stand", except for Rex, whose
        // state is "Stand1".
        EXPECT_EQ(std::string(dino->anim->GetCurrentAnimatorStateInfo(0).fullName),
                  sp.prefix + (kind == Kind::Rex ? "Stand1" : "Stand"));
        // The controllers name states that the animator must have.
        for (const std::string& state : sp.NamedStates())
            EXPECT_GE(dino->anim->controller->FindState(state), 0) << state;
    }
}

TEST_F(TemplateTest, LandsOnGroundAndStandsOnItsFeet) {
    for (Kind kind : kKinds) {
        Level(kind);
        // Forced to false first, so the true expected after settling must have been set by the
        // landing and cannot be left over from loading.
        dino->anim->SetBool("Onground", false);
        Settle();
        EXPECT_TRUE(dino->anim->GetBool("Onground")) << KindName(kind);
        EXPECT_NEAR(Position().y, 0.0f, 0.05f) << KindName(kind);
    }
}

// Displacement is measured from the settled position over one second, so the distance in units
// equals the speed. Forward must show up as +z alone; x and y are held near zero to catch sideways
// drift or bouncing.
TEST_F(TemplateTest, JoystickForwardMovesTwentyUnitsPerSecond) {
    for (Kind kind : kKinds) {
        Level(kind);
        Settle();
        const Vector3 start = Position();
        Axis("Vertical", 1);
        Seconds(1);
        Axis("Vertical", 0);
        const Vector3 moved = Position() - start;
        EXPECT_NEAR(moved.z, 20.0f, 0.15f) << KindName(kind);
        EXPECT_NEAR(moved.x, 0.0f, 0.05f) << KindName(kind);
        EXPECT_NEAR(moved.y, 0.0f, 0.05f) << KindName(kind);
        const std::string walking = dino->anim->GetCurrentAnimatorStateInfo(0).fullName.data();
        EXPECT_TRUE(walking.find("Walk") != std::string::npos) << KindName(kind) << " shows " << walking;
    }
}

TEST_F(TemplateTest, JoystickRightTurnsHundredFiftyDegreesPerSecond) {
    for (Kind kind : kKinds) {
        Level(kind);
        Settle();
        const float before = Heading();
        Axis("Horizontal", 1);
        Seconds(1);
        Axis("Horizontal", 0);
        // DeltaAngle gives the signed shortest turn, so crossing 360 does no harm: from 300 to 90
        // it yields +150. One second keeps the turn below 180 degrees, beyond which the same
        // heading would read as a turn the other way.
        EXPECT_NEAR(Math::DeltaAngle(before, Heading()), 150.0f, 0.05f) << KindName(kind);
    }
}

TEST_F(TemplateTest, TheHudRunButtonDrainsAndRefillsTheSprintBar) {
    for (Kind kind : kKinds) {
        Level(kind);
        Settle();
        Image* sprint = dino->mySprintBar.Get();
        Click("/DinoHud/RunButton/RunButtonGreen");
        EXPECT_TRUE(dino->makePlayerRun) << KindName(kind);
        EXPECT_TRUE(GameObject::Find("/DinoHud/RunButton/RunButtonRed") != nullptr);
        Axis("Vertical", 1);
        Seconds(2);
        // Running drains 0.05 of the bar per second: from a full bar, 1 - 2 * 0.05 = 0.9.
        EXPECT_NEAR(sprint->fillAmount(), 0.9f, 1e-3f) << KindName(kind);
        const std::string shown = dino->anim->GetCurrentAnimatorStateInfo(0).fullName.data();
        EXPECT_EQ(shown, SpeciesOf(kind).prefix + "Run") << KindName(kind);
        // The red face lies on top now; it switches running off.
        Click("/DinoHud/RunButton/RunButtonRed");
        EXPECT_FALSE(dino->makePlayerRun);
        EXPECT_FALSE(dino->RunButtonRed->activeSelf());
        // The joystick is still held forward here, so the bar refills while the dinosaur walks. It
        // gains 0.03 per second: 0.9 + 2 * 0.03 = 0.96.
        Seconds(2);
        EXPECT_NEAR(sprint->fillAmount(), 0.96f, 1e-3f) << KindName(kind);
        Axis("Vertical", 0);
    }
}

TEST_F(TemplateTest, TheHudReachesOnlyTheActiveDinosaur) {
    Level(Kind::Comp);
    Settle();
    Click("/DinoHud/RunButton/RunButtonGreen");
    EXPECT_TRUE(dino->makePlayerRun);
    // Dilo is not the chosen dinosaur, and Find sees active objects only, so it is reached by its
    // place among the scene's roots. The name check below guards that index against a change in
    // root order.
    auto* dilo = GameObject::Find("/DinoHud")->scene()->roots[1]->GetComponent<DinoController>();
    ASSERT_NE(dilo, nullptr);
    EXPECT_EQ(dilo->gameObject()->name, "Dilo");
    EXPECT_FALSE(dilo->makePlayerRun);
}

// Follows a jump: the states it passes through and the highest point of the body.
struct JumpTrace {
    // Holds one entry per change of state, not per frame. A state that is entered again later
    // appears again, which is how a trace can both begin and end with the standing state.
    std::vector<std::string> states;
    float top = 0;
};

// Steps one frame at a time and samples after each, so the state showing at the call is recorded
// only if it outlasts the first frame. A state entered and left within a single frame would not be
// seen.
JumpTrace Follow(TemplateTest& t, int frames) {
    JumpTrace trace;
    for (int i = 0; i < frames; ++i) {
        t.Frames(1);
        trace.top = std::max(trace.top, t.Position().y);
        std::string s(t.dino->anim->GetCurrentAnimatorStateInfo(0).fullName);
        if (trace.states.empty() || trace.states.back() != s) trace.states.push_back(s);
    }
    return trace;
}

TEST_F(TemplateTest, DiloJumpsByItsButtonAndLandsOnGround) {
    Level(Kind::Dilo);
    Settle();
    Click("/Dilo/Controls/JumpButton");
    // The click sets the request before any frame has run; by the end of the trace it must have
    // been cleared, or the dinosaur would be asked to jump again.
    EXPECT_TRUE(dino->makePlayerJump);
    const JumpTrace trace = Follow(*this, 90);
    EXPECT_FALSE(dino->makePlayerJump);
    EXPECT_GT(trace.top, 1.2f);
    const std::vector<std::string> want = {"Dilo|Stand", "Dilo|StandJumpUp", "Dilo|JumpLoop",
                                           "Dilo|StandJumpDown", "Dilo|Stand"};
    EXPECT_EQ(trace.states, want);
    EXPECT_TRUE(dino->anim->GetBool("Onground"));
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
}

TEST_F(TemplateTest, CompJumpsWithSpaceAndLandsOnGround) {
    Level(Kind::Comp);
    Settle();
    Key(KeyCode::Space, true);
    // The key is held over two frames and released before the trace begins. The expected list
    // still starts with the standing state, so the take-off has to show up only after these
    // frames.
    Frames(2);
    Key(KeyCode::Space, false);
    const JumpTrace trace = Follow(*this, 120);
    EXPECT_GT(trace.top, 0.8f);
    const std::vector<std::string> want = {"Comp|Stand", "Comp|StandJumpUp", "Comp|JumpLoop",
                                           "Comp|StandJumpDown", "Comp|Stand"};
    EXPECT_EQ(trace.states, want);
    EXPECT_TRUE(dino->anim->GetBool("Onground"));
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
}

TEST_F(TemplateTest, DiloRunningJumpLandsBackIntoTheRun) {
    Level(Kind::Dilo);
    Settle();
    dino->PlayerRun();
    Axis("Vertical", 1);
    // Gives the animator time to reach the run state before the jump; otherwise the trace would
    // not begin with "Dilo|Run" and the jump would not start from a run.
    Seconds(1);
    dino->PlayerJump();
    const JumpTrace trace = Follow(*this, 90);
    const std::vector<std::string> want = {"Dilo|Run", "Dilo|RunJumpUp", "Dilo|JumpLoop", "Dilo|RunJumpDown",
                                           "Dilo|Run"};
    EXPECT_EQ(trace.states, want);
    Axis("Vertical", 0);
}

// Brackets the one-second delay: after 0.9 s the body must still lie on its side, and after 1.1 s
// it must be upright. The final rotation is compared with the identity, so the starting heading of
// 30 degrees is reset along with the tilt.
TEST_F(TemplateTest, TippedOverItRightsItselfAfterASecond) {
    Level(Kind::Rex);
    Settle();
    dino->transform()->SetRotation(Math::Euler(0, 30, 95));
    Seconds(0.9);
    EXPECT_GT(Math::EulerAngles(dino->transform()->rotation()).z, 80.0f);
    Seconds(0.2);
    EXPECT_NEAR(Math::Angle(dino->transform()->rotation(), Math::Identity()), 0.0f, 0.01f);
}

TEST_F(TemplateTest, BalanceBendsTheAnimatedPoseTailOneWayHeadTheOther) {
    for (Kind kind : kKinds) {
        Level(kind);
        Settle();
        const DinoSpecies& sp = SpeciesOf(kind);
        Transform* tip = dino->Bone(sp.tail.back()).Get();
        Transform* head = dino->Bone(DinoBone::Head).Get();
        // The animated pose of this moment, then the same pose bent by a balance of 7.5.
        dino->balance = 7.5f;
        // Advancing by zero poses the bones without letting time pass. The order matters: record
        // this pose, then call LateUpdate directly, so the only difference between the two
        // measurements is the bend.
        dino->anim->Advance(0);
        std::vector<Quaternion> fresh;
        for (const DinoBonePath& p : sp.bonePaths) fresh.push_back(dino->Bone(p.bone)->localRotation());
        // Measured in the dinosaur's own space, where +x is its right, so the result does not
        // depend on where it stands or faces.
        const Vector3 tipBefore = dino->transform()->InverseTransformPoint(tip->position());
        const Vector3 headBefore = dino->transform()->InverseTransformPoint(head->position());
        dino->LateUpdate();
        EXPECT_FLOAT_EQ(dino->temp, -7.5f);
        const Vector3 tipAfter = dino->transform()->InverseTransformPoint(tip->position());
        const Vector3 headAfter = dino->transform()->InverseTransformPoint(head->position());
        // Seen from the dinosaur: the tail swings to its right, the head to its left.
        EXPECT_GT(tipAfter.x - tipBefore.x, 0.2f) << KindName(kind);
        EXPECT_LT(headAfter.x - headBefore.x, -0.1f) << KindName(kind);
        // Each tail bone is its animated pose turned by the balance.
        size_t i = 0;
        for (const DinoBonePath& p : sp.bonePaths) {
            const bool isTail = std::find(sp.tail.begin(), sp.tail.end(), p.bone) != sp.tail.end();
            if (isTail) {
                // Both forms describe the same turn, since -7.5 degrees about +z equals 7.5
                // degrees about -z; the choice follows how the species builds its pose.
                // Multiplying on the right applies the turn in the bone's own axes, after the
                // animated rotation.
                const Quaternion want = fresh[i] * (sp.poseForm == PoseForm::EulerChain
                                                        ? Math::Euler(0, 0, -7.5f)
                                                        : Math::AngleAxis(7.5f, Vector3(0, 0, -1)));
                // A quaternion and its negative are the same rotation, hence the absolute value.
                // The dot product is the cosine of half the angle between the two, so 1e-5 allows
                // about half a degree, while a bone left unbent would miss by about 0.002.
                EXPECT_NEAR(std::fabs(glm::dot(dino->Bone(p.bone)->localRotation(), want)), 1.0f, 1e-5f)
                    << KindName(kind) << " " << p.path;
            }
            // Advances for bones outside the tail too, because fresh holds one rotation for each
            // entry of bonePaths in the same order.
            ++i;
        }
    }
}

TEST_F(TemplateTest, TheSelectedSkinGoesOnTheDiloBody) {
    // Has to be set before the level loads and its first frame runs. The value is an index into
    // dino->skin, so 1 selects the second of the three textures.
    DinoSelection::skinCounter = 1;
    Level(Kind::Dilo);
    Frames(1);
    Renderer* body = dino->rend.Get();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(dino->skin.size(), 3u);
    EXPECT_EQ(body->sharedMaterial()->mainTexture, dino->skin[1]);
    // Every renderer of the body shares that material.
    for (Renderer* r : dino->gameObject()->GetComponentsInChildren<Renderer>())
        EXPECT_EQ(r->sharedMaterial(), body->sharedMaterial()) << r->gameObject()->Path();
}

TEST_F(TemplateTest, EachSpeciesLooksDifferent) {
    // Each species draws its own skinned model over its bones.
    std::set<const Model*> models;
    // Compared as well as the model pointers, because separate Model objects could still hold the
    // same geometry. The test therefore needs the three species to have different triangle counts.
    std::set<int> triangles;
    for (Kind kind : kKinds) {
        Level(kind);
        auto* body = dino->gameObject()->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(body, nullptr) << KindName(kind);
        ASSERT_NE(body->mesh, nullptr) << KindName(kind);
        models.insert(body->mesh.get());
        triangles.insert(body->mesh->triangleCount());
    }
    EXPECT_EQ(models.size(), 3u);
    EXPECT_EQ(triangles.size(), 3u);
}

}  // namespace
