// The shared GameManager: creation rule, lookup rule, surviving loads, duplicates.
#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/core/dump.h"
#include "platform/core/log.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

// Asks for the shared instance at its own creation (before a later object's creation step).
class InstanceAsker : public Component {
    // Goes with the SAURHUNT_REFLECT block at the end of the file; a scene below creates this
    // component by its type name.
    SAURHUNT_COMPONENT(InstanceAsker)
public:
    Handle<GameManager> seen;
    void Awake() override { seen = GameManager::Instance(); }
};

// Destruction takes effect during a later frame, so the tests step one before they call this.
int LiveGameManagers() {
    return static_cast<int>(FindObjectsOfType<GameManager>().size());
}

Json SceneWithGameManager(const std::string& fields) {
    // The text is spliced in right after the type's closing quote, so anything but an empty string
    // has to begin with a comma, as in `, "selectedGun": 2`.
    return Json::parse(R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager")" +
                       fields + "}]}]}");
}

struct SingletonTest : gametest::GameWorld {};

TEST_F(SingletonTest, FirstGameManagerBecomesTheInstanceAndSurvivesLoads) {
    world.LoadSceneFromJson("MainMenu", SceneWithGameManager(""));
    GameManager* first = GameManager::Instance().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->scene()->persistent);

    // This scene has no GameManager, so the instance found afterwards can only be the one that
    // outlived the first scene.
    world.LoadSceneFromJson("Menu", Json::parse(R"({"objects": [{"name": "Other"}]})"));
    Frames(1);
    EXPECT_EQ(GameManager::Instance().Get(), first);
    EXPECT_EQ(LiveGameManagers(), 1);
}

TEST_F(SingletonTest, DuplicateInALaterSceneDestroysItselfAndKeepsTheValues) {
    world.LoadSceneFromJson("MainMenu", SceneWithGameManager(""));
    Frames(1);
    GameManager* first = GameManager::Instance().Get();
    // These values differ from both the initial ones and those of the later copy, so a mix-up in
    // either direction would show.
    first->selectedGun = 3;
    first->currentLevel = 7;
    first->gameStatus = GAME_STATUS::GAME_PLAY;
    first->GameMode = GAME_MODE::Assault;

    // The later scene's copy carries other values, which must not win.
    world.LoadSceneFromJson(
        "GamePlay", SceneWithGameManager(R"(, "selectedGun": 2, "currentLevel": 1, "gameStatus": "BEGIN")"));
    // Lets the duplicate's destruction finish before the counts below.
    Frames(1);
    EXPECT_EQ(GameManager::Instance().Get(), first);
    EXPECT_EQ(LiveGameManagers(), 1);
    // The survivor lives in the persistent scene and is not counted here, so 0 means the
    // duplicate's whole object went, not just its component.
    EXPECT_EQ(world.ActiveScene().rootCount(), 0) << "the duplicate's object goes away";
    EXPECT_EQ(first->selectedGun, 3);
    EXPECT_EQ(first->currentLevel, 7);
    EXPECT_EQ(first->gameStatus, GAME_STATUS::GAME_PLAY);
    EXPECT_EQ(first->GameMode, GAME_MODE::Assault);
}

TEST_F(SingletonTest, InstanceAskedBeforeCreationFindsTheObjectAndMarksIt) {
    // The asker wakes first, so it asks before the GameManager's own creation step runs.
    world.LoadSceneFromJson("T", Json::parse(R"({"objects": [
        {"name": "Asker", "components": [{"type": "InstanceAsker"}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]}
    ]})"));
    auto* asker = GameObject::Find("Asker")->GetComponent<InstanceAsker>();
    // The handle was filled during Awake, so a non-null value shows that the lookup searched the
    // scene instead of waiting for registration.
    GameManager* gm = asker->seen.Get();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->gameObject()->scene()->persistent);
    Frames(1);
    // Its creation step found itself registered: it stays, and stays the instance.
    EXPECT_FALSE(gm->IsDestroyPending());
    EXPECT_EQ(GameManager::Instance().Get(), gm);
    EXPECT_EQ(LiveGameManagers(), 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedByTheNextOne) {
    GameManager* first = MakeGameManager();
    first->selectedGun = 3;
    Destroy(first->gameObject());
    // Without this frame the first manager would still be waiting for its destruction.
    Frames(1);
    EXPECT_FALSE(GameManager::Instance()) << "nothing left to find";

    GameManager* second = MakeGameManager();
    EXPECT_EQ(GameManager::Instance().Get(), second);
    // The first manager's gun was 3, so 1 shows that nothing was carried over.
    EXPECT_EQ(second->selectedGun, 1) << "a new instance starts from the initial values";
    EXPECT_TRUE(second->gameObject()->scene()->persistent);
}

TEST_F(SingletonTest, CreatedInTheFrameTheInstanceIsDestroyedTakesOver) {
    GameManager* first = MakeGameManager();
    Destroy(first->gameObject());
    // No frame lies between the two, so the first manager is still registered but doomed. If it
    // counted as a live rival, the second would destroy itself and none would be left.
    GameManager* second = MakeGameManager();
    Frames(1);
    EXPECT_EQ(GameManager::Instance().Get(), second);
    EXPECT_EQ(LiveGameManagers(), 1);
}

TEST_F(SingletonTest, InstanceWithNoGameManagerAnywhereReadsAsNone) {
    EXPECT_FALSE(GameManager::Instance());
    // The empty handle throws on access instead of giving a null pointer. The cast marks the value
    // as deliberately unused.
    EXPECT_THROW((void)GameManager::Instance()->selectedGun, DeadHandleError);
}

TEST_F(SingletonTest, DumpShowsEveryFieldWithItsInitialValue) {
    MakeGameManager();
    Json dump = DumpWorld(world);
    Json gm;
    for (const Json& o : dump["objects"])
        for (const Json& c : o["components"])
            if (c["type"] == "GameManager") gm = c;
    // gm stays null if the loop meets no such component, which would otherwise make the field
    // checks misleading.
    ASSERT_FALSE(gm.is_null());
    const std::vector<std::pair<std::string, Json>> expected = {
        {"currentLevel", 1},      {"levelRemainingTime", 0}, {"gameStatus", "BEGIN"}, {"isSound", true},
        {"levelStars", 0},        {"GameMode", "Sniper"},    {"selectedGun", 1},      {"mode", 1},
        {"buttonSound", nullptr},
    };
    for (const auto& [field, value] : expected) EXPECT_EQ(gm[field], value) << field;
}

TEST_F(SingletonTest, DumpShowsTheRegistrationsAndSignals) {
    MakeGameManager();
    Json signals = DumpWorld(world)["signals"];
    for (const char* name :
         {"GameManager.UI", "GameManager.TIMER", "GameManager.CONTROLLER", "GameManager.player",
          "GameManager.isVideoShown", "GamePlayPanel.animalsToKill", "GamePlayPanel.GameOver",
          "GamePlayPanel.LevelIsComplete", "LevelSelection.Complete", "DinoSelection.skinCounter",
          "EnemyDinoScript.Attacking", "EnemyDinoScript1.Attacking", "EnemyDinoScript2.Attacking"})
        EXPECT_TRUE(signals.contains(name)) << name;
    // An empty registration still appears in the dump, with a null value; a set one appears as its
    // object's path.
    EXPECT_TRUE(signals["GameManager.TIMER"].is_null());
    EXPECT_EQ(signals["GameManager.m_instance"], "/GameManager");
}

TEST_F(SingletonTest, RewardWithoutAScreenManagerDoesNothing) {
    GameManager* gm = MakeGameManager();
    // Both calls must finish without a throw and without a log line, since an empty handle here
    // would raise DeadHandleError if it were used.
    LogCapture cap;
    gm->OnRewardedVideoAdCompleted();
    // A screen manager with no selection panel has nobody to pay either.
    GameObject::Create("UIManager")->AddComponent<UIManager>();
    // No frame has been stepped, so the UIManager must have registered when it was added; this
    // makes the second call take a different path from the first.
    ASSERT_TRUE(GameManager::UI);
    gm->OnRewardedVideoAdCompleted();
    EXPECT_TRUE(cap.Lines().empty());
}

}  // namespace

// The body lists no field, so seen stays out of the reflected data.
SAURHUNT_REFLECT(InstanceAsker) {}
