// The follow cameras and the atmosphere zone: the damped follow (short-way turn, clamped
// factors), the gameplay camera's choice of dinosaur and its view change, and the zone's
// fades with their hand-over.
#include <gtest/gtest.h>

#include "game/camera/atmo_xfade.h"
#include "game/camera/follow_controller.h"
#include "game/camera/follow_step.h"
#include "game/camera/smooth_follow_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_material.h"
#include "platform/render/render_settings.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

// --- the follow step ---------------------------------------------------------------------

TEST(FollowStepTest, TurnsTheShortWayAndClampsItsFactors) {
    // Target yaw 350 from 0: the camera turns towards -10, not through +350.
    FollowPose p = FollowStep::Next(0, 0, 350, Vector3(0), 10, 5, 3, 2, 1.0f / 60);
    // Damping 3 over 1/60 s gives a factor of 0.05, so the 10 degrees left become a step of -0.5.
    // Going the long way would give +17.5.
    EXPECT_NEAR(Math::DeltaAngle(0, p.yaw), -10 * 3.0f / 60, 1e-4f);
    EXPECT_NEAR(p.height, 5 * 2.0f / 60, 1e-4f);

    // A frame long enough for a factor above 1 lands on the wanted yaw and height at once.
    p = FollowStep::Next(0, 0, 350, Vector3(4, 1, 2), 10, 5, 3, 2, 1.0f);
    // At 1 s the factors would be 3 and 2; without the clamp the yaw would overshoot. DeltaAngle
    // makes the check accept -10 as well as 350.
    EXPECT_NEAR(Math::DeltaAngle(p.yaw, 350), 0, 1e-4f);
    // Target height 1 plus the wanted 5 above it.
    EXPECT_FLOAT_EQ(p.height, 6);
    // Behind the target by `distance` along its heading, at the wanted height.
    const Vector3 behind = Math::AngleAxis(350, Vector3(0, 1, 0)) * Vector3(0, 0, 1);
    Vector3 expected = Vector3(4, 1, 2) - behind * 10.0f;
    // The offset is horizontal only: height comes from the damped value and not from the target's
    // own y of 1.
    expected.y = 6;
    EXPECT_NEAR(glm::length(p.position - expected), 0, 1e-4f);
}

// --- the gameplay camera -----------------------------------------------------------------

struct CameraTest : gametest::GameWorld {
    GameManager* gm = MakeGameManager(GAME_STATUS::GAME_PLAY);
    // Member initialisers run after the GameWorld base is built, so these objects are created in a
    // world that already exists.
    GameObject* dinos[3] = {GameObject::Create("Dilo"), GameObject::Create("Comp"),
                            GameObject::Create("Rex")};
    GameObject* other = GameObject::Create("Other");

    // Adds the camera to an inactive object so that target and dinos are filled in before it is
    // first enabled, which is when it chooses. The selection is set first for the same reason.
    SmoothFollowCamera* Camera(int selectedGun) {
        gm->selectedGun = selectedGun;
        GameObject* cam = GameObject::Create("Cam");
        cam->SetActive(false);
        auto* c = cam->AddComponent<SmoothFollowCamera>();
        // The preset target, which survives when the selection matches no dinosaur.
        c->target = other->transform();
        for (GameObject* d : dinos) c->dinos.push_back(d);
        cam->SetActive(true);
        return c;
    }
};

TEST_F(CameraTest, FollowsTheDinosaurOfTheSelectionWhenEnabled) {
    struct Case {
        int selectedGun;
        GameObject* expected;
    };
    // The selection counts from 1: 1 picks index 0 and 3 picks index 2. 0 and 7 lie outside the
    // list and keep the preset target.
    for (Case c : {Case{1, dinos[0]}, Case{3, dinos[2]}, Case{0, other}, Case{7, other}}) {
        SmoothFollowCamera* cam = Camera(c.selectedGun);
        EXPECT_EQ(cam->target.Get(), c.expected->transform()) << "selectedGun " << c.selectedGun;
        Destroy(cam->gameObject());
        Frames(1);
    }
    // Enabled again after the selection changed: it picks again.
    SmoothFollowCamera* cam = Camera(1);
    gm->selectedGun = 2;
    // Changing selectedGun alone is not what this checks; the off and on again makes the camera
    // choose anew, here index 1.
    cam->SetEnabled(false);
    cam->SetEnabled(true);
    EXPECT_EQ(cam->target.Get(), dinos[1]->transform());
}

TEST_F(CameraTest, SettlesBehindTheTargetAndLooksAboveIt) {
    SmoothFollowCamera* cam = Camera(2);
    cam->heightOffset = 2;
    dinos[1]->transform()->SetPosition(Vector3(5, 1, 5));
    // Yaw 90 faces +x, so behind the dinosaur is -x: the camera should settle at x = 5 - 10 = -5,
    // with z unchanged.
    dinos[1]->transform()->SetEulerAngles(Vector3(0, 90, 0));
    // The damped follow only approaches its goal, so it gets many frames and the checks keep a
    // tolerance.
    Frames(600);
    const Transform* t = cam->transform();
    EXPECT_NEAR(t->position().x, 5 - 10, 1e-2f);
    EXPECT_NEAR(t->position().y, 1 + 5, 1e-2f);
    EXPECT_NEAR(t->position().z, 5, 1e-2f);
    // The look point is the target's y of 1 plus heightOffset 2, hence y = 3. For unit vectors a
    // dot product of 1 means the same direction.
    const Vector3 look = glm::normalize(Vector3(5, 3, 5) - t->position());
    EXPECT_NEAR(glm::dot(t->forward(), look), 1, 1e-4f);
    // A destroyed target leaves the camera where it is.
    const Vector3 at = t->position();
    Destroy(dinos[1]);
    Frames(5);
    // Compared exactly: with the target gone not even a small damped step may happen.
    EXPECT_EQ(t->position(), at);
}

TEST_F(CameraTest, TheViewChangeTurnsTheDinosaurOnceASecond) {
    SmoothFollowCamera* cam = Camera(1);
    Transform* dino = dinos[0]->transform();
    // Pitch and roll start non-zero so that the checks below can see them reset by the turn.
    dino->SetLocalEulerAngles(Vector3(10, 30, 5));
    cam->ChangeCameraView();
    cam->ChangeCameraView();  // disarmed: nothing
    // 30 + 90 = 120. Had the second call counted, this would read 210.
    EXPECT_NEAR(dino->localEulerAngles().y, 120, 1e-3f);
    // Read through DeltaAngle, so an angle reported as 360 also passes as 0.
    EXPECT_NEAR(Math::DeltaAngle(0, dino->localEulerAngles().x), 0, 1e-3f);
    EXPECT_NEAR(Math::DeltaAngle(0, dino->localEulerAngles().z), 0, 1e-3f);
    EXPECT_FALSE(cam->isReadyToChange);
    RunReal(0.9);
    cam->ChangeCameraView();
    EXPECT_NEAR(dino->localEulerAngles().y, 120, 1e-3f);
    // 0.9 + 0.2 = 1.1 s since the first turn, just past the one second lock. The refused call at
    // 0.9 s did not extend it.
    RunReal(0.2);
    EXPECT_TRUE(cam->isReadyToChange);
    cam->ChangeCameraView();
    EXPECT_NEAR(dino->localEulerAngles().y, 210, 1e-3f);
}

TEST_F(CameraTest, FollowControllerLooksAtTheTargetsOrigin) {
    GameObject* cam = GameObject::Create("Plain");
    auto* follow = cam->AddComponent<FollowController>();
    follow->target = dinos[0]->transform();
    dinos[0]->transform()->SetPosition(Vector3(0, 2, 0));
    Frames(600);
    // The target faces +z, so the camera ends 4 behind it at z = -4, and 1.5 above its y of 2 at
    // 3.5.
    EXPECT_NEAR(cam->transform()->position().z, -4, 1e-2f);
    EXPECT_NEAR(cam->transform()->position().y, 3.5f, 1e-2f);
    EXPECT_NEAR(glm::dot(cam->transform()->forward(),
                         glm::normalize(Vector3(0, 2, 0) - cam->transform()->position())),
                1, 1e-4f);
}

// --- the atmosphere zone -----------------------------------------------------------------

struct ZoneTest : gametest::GameWorld {
    AtmoXfade* zone = nullptr;
    Light* sun = nullptr;
    BoxCollider* player = nullptr;

    ZoneTest() {
        // RenderSettings is static state shared by all tests, so it is reset here and again in the
        // destructor to keep a fade from leaking into the next test.
        RenderSettings::Reset();
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        GameObject* cave = GameObject::Create("Cave");
        cave->AddComponent<BoxCollider>()->isTrigger = true;
        zone = cave->AddComponent<AtmoXfade>();
        zone->skyMat = std::make_shared<Material>("Skybox");
        zone->dirLight = sun;
        player = GameObject::Create("Body")->AddComponent<BoxCollider>();
        player->material = std::make_shared<PhysicsMaterial>();
        // The zone recognises the player by the name of the collider's physics material, not by
        // the object's name, which is deliberately "Body" here.
        player->material->name = "Player";
        // Runs the zone's start step, which applies the bright look the tests begin from.
        Frames(1);
    }
    ~ZoneTest() override { RenderSettings::Reset(); }
};

TEST_F(ZoneTest, StartsBrightAndIgnoresBodiesThatAreNotThePlayer) {
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(zone->skyMat->GetColor("_Tint"), grey);
    EXPECT_EQ(sun->color, grey);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor, grey);
    // curIntensity is the zone's own running value, already at the bright 0.85 while the light
    // itself is still at 1.
    EXPECT_FLOAT_EQ(zone->curIntensity, 0.85f);
    EXPECT_FLOAT_EQ(sun->intensity, 1);  // the start step leaves intensity and density

    // Two ways of not being the player: no material assigned at all, and a material with another
    // name.
    BoxCollider* plain = GameObject::Create("Rock")->AddComponent<BoxCollider>();
    BoxCollider* named = GameObject::Create("Prey")->AddComponent<BoxCollider>();
    named->material = std::make_shared<PhysicsMaterial>();
    named->material->name = "Prey";
    zone->OnTriggerEnter(*plain);
    zone->OnTriggerEnter(*named);
    Frames(10);
    EXPECT_EQ(zone->fadeState, FadeState::FadeBright);
    EXPECT_EQ(sun->color, grey);
    EXPECT_EQ(zone->RunningSequenceCount(), 0);
}

TEST_F(ZoneTest, EnteringFadesDarkAndLeavingHandsOverToTheBrightFade) {
    const float density = RenderSettings::fogDensity;
    zone->OnTriggerEnter(*player);
    Frames(300);
    EXPECT_EQ(zone->fadeState, FadeState::FadeDark);
    EXPECT_LT(sun->intensity, 0.6f);
    EXPECT_LT(sun->color.r, 0.5f);
    EXPECT_LT(zone->skyMat->GetColor("_Tint").g, 0.5f);
    EXPECT_GT(RenderSettings::fogDensity, density);
    // Where the hand-over begins; the bright fade must continue from this value.
    const float darkest = sun->intensity;

    zone->OnTriggerExit(*player);
    // The state flips inside the call, before any frame. That is what lets the running dark fade
    // notice it has to end.
    EXPECT_EQ(zone->fadeState, FadeState::FadeBright);
    Frames(2);
    // The dark fade ended at its next check; only the bright one runs, from where things were.
    EXPECT_EQ(zone->RunningSequenceCount(), 1);
    EXPECT_GT(sun->intensity, darkest);
    // The upper bound rules out a jump: two frames move the light only slightly towards 0.85.
    EXPECT_LT(sun->intensity, darkest + 0.01f);

    // With t at 1 a step lands on the targets and the next check ends the fade.
    zone->fadeTime = 0.1f;
    // A second exit starts a bright fade with the short fadeTime, and 20 frames are enough for it
    // and the earlier one to finish.
    zone->OnTriggerExit(*player);
    Frames(20);
    EXPECT_EQ(zone->RunningSequenceCount(), 0);
    EXPECT_FLOAT_EQ(sun->intensity, 0.85f);
    EXPECT_NEAR(sun->color.g, 0.5f, 1e-6f);
    EXPECT_NEAR(zone->skyMat->GetColor("_Tint").b, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.004f);
}

TEST_F(ZoneTest, ADarkFadeAtTheFloorOrWithoutFogChangesOnlyWhatItOwns) {
    // Already at the dark intensity: the fade ends at its first check.
    zone->curIntensity = 0.2f;
    const Color tint = zone->skyMat->GetColor("_Tint");
    zone->OnTriggerEnter(*player);
    // No frame has run: a started sequence executes at once up to its first wait, so a fade with
    // nothing to do is over before OnTriggerEnter returns.
    EXPECT_EQ(zone->RunningSequenceCount(), 0);
    EXPECT_EQ(zone->skyMat->GetColor("_Tint"), tint);

    // Without fog: switched off at start, never touched again.
    GameObject* wood = GameObject::Create("Wood");
    // Kept inactive until its fields are set, so that start already sees useRenderFog off.
    wood->SetActive(false);
    auto* second = wood->AddComponent<AtmoXfade>();
    second->useRenderFog = false;
    second->dirLight = sun;
    wood->SetActive(true);
    Frames(1);
    EXPECT_FALSE(RenderSettings::fog);
    // A marker colour that a fade touching the fog would change.
    RenderSettings::fogColor = Color{0.1f, 0.2f, 0.3f, 1};
    second->OnTriggerEnter(*player);
    Frames(60);
    EXPECT_EQ(RenderSettings::fogColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    // The fade did run: the light drops from 1 although the fog colour stayed put.
    EXPECT_LT(sun->intensity, 1);
}

}  // namespace
