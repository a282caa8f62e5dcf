// The real gameplay scenes, loaded headless: what they hold, what registers, and the timer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/player.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/timer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

// Loads each gameplay scene by name into a new world and checks what the loaded objects, the
// GameManager's static registrations and the render settings hold. Every TEST_P runs once per
// scene name in the instantiation near the end. A test normally loads first, steps a frame or two
// when it depends on start-up work, and then reads; the test that starts in play creates its
// GameManager before the load, because the first one alive keeps the role. The demo test at the
// end uses the same world fixture and log filter on a third scene.
class GameplaySceneTest : public gametest::GameWorld, public ::testing::WithParamInterface<std::string> {};

// The log of a clean load, less the ad manager's start-up line that every gameplay scene
// writes ("Loading Ad: <placement>") and the saved progress's first-run lines (the tests share
// one store, so whichever loads first writes them).
std::vector<std::string> Unexpected(const LogCapture& cap) {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of a line, so a line that holds the ad
    // text further in is still reported. The two prefs lines must match in full.
    for (const auto& line : cap.Lines())
        if (line.rfind("Loading Ad: ", 0) != 0 && line != "Init Prefs" && line != "Update Prefs")
            out.push_back(line);
    return out;
}

TEST_P(GameplaySceneTest, LoadsWithItsRegistrationsPointingAtItsObjects) {
    // Created before the load so that lines written while the objects wake are caught as well.
    LogCapture cap;
    world.LoadSceneNow(GetParam());
    Frames(2);
    // The streamed part is evaluated only on failure, when the list has a first element, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(Unexpected(cap).empty()) << Unexpected(cap).front();

    GameManager* gm = GameManager::Instance().Get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameObject()->Path(), "/GameManager");
    EXPECT_TRUE(gm->gameObject()->scene()->persistent);
    // ASSERT rather than EXPECT, because the next lines read through this handle.
    ASSERT_TRUE(gm->buttonSound);
    EXPECT_EQ(gm->buttonSound->gameObject(), gm->gameObject());
    EXPECT_TRUE(gm->buttonSound->clip);
    EXPECT_FALSE(gm->buttonSound->isPlaying()) << "the click plays only when a button asks";

    ASSERT_TRUE(GameManager::CONTROLLER);
    EXPECT_EQ(GameManager::CONTROLLER->gameObject()->Path(), "/GameController");
    ASSERT_TRUE(GameManager::TIMER);
    EXPECT_EQ(GameManager::TIMER->gameObject()->Path(), "/TimerCanvas/Timer");
    EXPECT_TRUE(GameManager::TIMER->GUITimer);
    // A fresh timer holds no time; it has something to count once RemainingTime is set and
    // StartTime is started.
    EXPECT_FLOAT_EQ(GameManager::TIMER->RemainingTime, 0);
}

TEST_P(GameplaySceneTest, HoldsTenLevelsWithWholeSecondTimesAndSpawnPointsAboveTheGround) {
    world.LoadSceneNow(GetParam());
    GameObject* ground = GameObject::Find("/Ground");
    ASSERT_NE(ground, nullptr);
    Terrain* terrain = ground->GetComponent<Terrain>();
    ASSERT_TRUE(terrain && terrain->terrainData);

    // No frame has been stepped, so this relies on the controller registering itself during the
    // load.
    GameController& controller = *GameManager::CONTROLLER;
    ASSERT_EQ(controller.levels.size(), 10u);
    for (size_t i = 0; i < controller.levels.size(); ++i) {
        Level* level = controller.levels[i].Get();
        ASSERT_NE(level, nullptr) << i;
        // Names count from 1 and indices from 0: levels[0] is "Level1" and levels[9] is "Level10".
        EXPECT_EQ(level->gameObject()->name, "Level" + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(level->LevelTime, 500);
        EXPECT_EQ(level->LevelTime, std::floor(level->LevelTime)) << "whole seconds";
        ASSERT_TRUE(level->playerSpawningPoint) << level->gameObject()->name;
        Vector3 p = level->playerSpawningPoint->position();
        // SampleHeight is relative to the terrain, so the ground object's own height is added to
        // get a world height comparable with p.y.
        float groundY = terrain->SampleHeight(p) + ground->transform()->position().y;
        EXPECT_GT(p.y, groundY) << level->gameObject()->name;
        // Together with the check above, this keeps the spawn point less than 3 units over the
        // ground, so the player neither starts inside it nor falls far.
        EXPECT_LT(p.y, groundY + 3) << level->gameObject()->name;
    }
}

TEST_P(GameplaySceneTest, HasASolidDrawnGroundACameraALightAndFog) {
    world.LoadSceneNow(GetParam());
    Frames(1);
    GameObject* ground = GameObject::Find("/Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground->GetComponent<TerrainCollider>(), nullptr);
    MeshRenderer* mesh = ground->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh, PrimitiveType::Terrain);
    ASSERT_NE(mesh->GetMesh(), nullptr);
    EXPECT_GT(mesh->GetMesh()->triangleCount(), 0);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->tag, "MainCamera");
    EXPECT_NE(Light::sun(), nullptr);
    EXPECT_TRUE(RenderSettings::fog);
    ASSERT_TRUE(RenderSettings::skybox);
    EXPECT_EQ(RenderSettings::skybox->shader, "Skybox");
}

// The order matters because the selected gun picks by position, counted from 1: gun 3 switches on
// dinos[2], "Rex".
TEST_P(GameplaySceneTest, DinosaursListedInSelectedGunOrder) {
    world.LoadSceneNow(GetParam());
    GameController& controller = *GameManager::CONTROLLER;
    ASSERT_EQ(controller.dinos.size(), 3u);
    const char* names[3] = {"Dilo", "Comp", "Rex"};
    const char* controllers[3] = {"dilo_cs", "comp_cs", "rex_cs"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(controller.dinos[i]) << i;
        EXPECT_EQ(controller.dinos[i]->name, names[i]);
        EXPECT_EQ(controller.dinos[i]->tag, "dino");
        // Finding the controller class by its registered name lets one loop check three unrelated
        // component types.
        const TypeInfo* type = TypeRegistry::Find(controllers[i]);
        ASSERT_NE(type, nullptr) << controllers[i];
        EXPECT_NE(controller.dinos[i]->GetComponent(*type), nullptr) << controllers[i];
    }
    EXPECT_NE(GameObject::Find("/DinoHud"), nullptr);
}

TEST_P(GameplaySceneTest, StartInPlaySwitchesOnTheChosenDinosaur) {
    // Made before the load, so the scene's own GameManager is the duplicate and the status and gun
    // set here are what the scene starts with.
    GameManager* gm = MakeGameManager(GAME_STATUS::GAME_PLAY);
    gm->selectedGun = 3;
    LogCapture cap;
    world.LoadSceneNow(GetParam());
    // The frames also let the duplicate's destruction finish before the managers are counted.
    Frames(2);
    EXPECT_TRUE(Unexpected(cap).empty()) << Unexpected(cap).front();
    EXPECT_EQ(GameManager::Instance().Get(), gm) << "the scene's own GameManager gave way";
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
    GameController& controller = *GameManager::CONTROLLER;
    EXPECT_FALSE(controller.dinos[0]->activeSelf());
    EXPECT_FALSE(controller.dinos[1]->activeSelf());
    EXPECT_TRUE(controller.dinos[2]->activeSelf());
    ASSERT_TRUE(GameManager::player);
    EXPECT_EQ(GameManager::player->gameObject(), controller.dinos[2].Get());
}

// Counterpart of the test above: with no GameManager made beforehand the status stays BEGIN, and
// the first dinosaur is the active one.
TEST_P(GameplaySceneTest, DirectLoadKeepsTheScenesOwnDinosaur) {
    world.LoadSceneNow(GetParam());
    Frames(2);
    GameController& controller = *GameManager::CONTROLLER;
    EXPECT_EQ(GameManager::Instance()->gameStatus, GAME_STATUS::BEGIN);
    EXPECT_TRUE(controller.dinos[0]->activeSelf());
    EXPECT_FALSE(controller.dinos[1]->activeSelf());
    EXPECT_FALSE(controller.dinos[2]->activeSelf());
}

TEST_P(GameplaySceneTest, ContinueTimeCountsDownOnTheTimerToGameOver) {
    world.LoadSceneNow(GetParam());
    // No wildlife: enemy dinosaurs would kill the idle player long before the clock runs out.
    GameObject::Find("/Wildlife")->SetActive(false);
    Frames(1);
    GameManager& gm = *GameManager::Instance();
    gm.gameStatus = GAME_STATUS::GAME_PLAY;
    Timer& timer = *GameManager::TIMER;
    // What the rewarded continue does: the level's time plus 30 s, counted on the timer.
    timer.RemainingTime = GameManager::CONTROLLER->levels[0]->LevelTime + 30;
    // RemainingTime is set before the coroutine starts, so the count begins at 500 + 30 = 530.
    timer.StartCoroutine(timer.StartTime());
    // The level clock of the gameplay panel is not what this is about: keep it from running out
    // (and slowing time to 0.01) first.
    FindObjectOfType<GamePlayPanel>()->mapTime = 10000;
    // 1.01 / 0.1 rounds to 10 frames, which is one second of real time, so exactly one count is
    // taken: 530 becomes 529, shown as 8 * 60 + 49.
    RunReal(1.01, 0.1f);
    EXPECT_FLOAT_EQ(timer.RemainingTime, 529);
    EXPECT_EQ(timer.GUITimer->text, "08:49");
    // Run the rest of the 530 s in large frames.
    RunReal(529, 1.0f / 3);
    // 529 s in thirds of a second is 1587 frames, enough for the remaining 529 counts.
    EXPECT_FLOAT_EQ(timer.RemainingTime, 0);
    EXPECT_EQ(timer.GUITimer->text, "00:00");
    // Three more frames pass before the status is read, so the test does not need game over to
    // fall in the same frame as the zero.
    RunReal(0.3, 0.1f);
    EXPECT_EQ(gm.gameStatus, GAME_STATUS::GAME_OVER);
}

TEST_P(GameplaySceneTest, ReloadingTheSceneKeepsOneGameManagerAndItsValues) {
    world.LoadSceneNow(GetParam());
    Frames(1);
    GameManager* gm = GameManager::Instance().Get();
    // Both values differ from the initial 1 and BEGIN, so a manager replaced by the reload would
    // show.
    gm->currentLevel = 4;
    gm->gameStatus = GAME_STATUS::GAME_PLAY;
    world.LoadSceneNow(GetParam());
    Frames(1);
    EXPECT_EQ(GameManager::Instance().Get(), gm);
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(gm->currentLevel, 4);
    // The registration must follow the reload: it has to lead to a live controller in the newly
    // loaded scene.
    EXPECT_EQ(GameManager::CONTROLLER->gameObject()->scene()->name, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameplaySceneTest, ::testing::Values("GamePlay", "GameAssault"));

// What `make run` shows without a display: the level in play with the dinosaur walking.
struct DemoSceneTest : gametest::GameWorld {};

TEST_F(DemoSceneTest, RunsSixHundredFramesCleanlyWithTheDinosaurWalkingOnTheGround) {
    LogCapture cap;
    world.LoadSceneNow("Demo");
    GameObject* dilo = GameObject::Find("/Dilo");
    ASSERT_NE(dilo, nullptr);
    Vector3 start = dilo->transform()->position();
    // 600 frames at 1/60 s are ten seconds of play.
    Frames(600);
    EXPECT_TRUE(Unexpected(cap).empty()) << Unexpected(cap).front();
    EXPECT_EQ(GameManager::Instance()->gameStatus, GAME_STATUS::GAME_PLAY);
    ASSERT_TRUE(dilo->activeSelf());
    Vector3 end = dilo->transform()->position();
    // Height is left out of the distance, so falling or climbing does not count as walking.
    EXPECT_GT(glm::length(Vector2(end.x - start.x, end.z - start.z)), 10) << "it walked";
    Terrain* ground = GameObject::Find("/Ground")->GetComponent<Terrain>();
    // Sampled under the end position, since the ground height there can differ from that at the
    // start.
    float groundY = ground->SampleHeight(end) + ground->GetPosition().y;
    EXPECT_GT(end.y, groundY - 0.5f) << "still on the ground, not through it";
    EXPECT_LT(end.y, groundY + 2);
}

}  // namespace
