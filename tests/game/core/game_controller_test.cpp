// The level controller: dinosaur switching at start, and the two closing sequences.
#include "game/core/game_controller.h"

#include <gtest/gtest.h>

#include <array>

#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/player.h"
#include "game/flow/timer.h"
#include "platform/core/log.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

// Checks how GameController prepares a level when it starts and how its CompleteLevel and GameOver
// sequences change the GameManager's status. Build creates the manager, controller, three
// dinosaurs and a timer; the first frame afterwards runs the controller's start step, which clears
// the level values and may switch dinosaurs. The sequences are coroutines that do nothing until
// some component runs them, usually the timer, and then wait in game time. Tests therefore set the
// status and the timer first, start a sequence, and look just before and just after its wait ends.
struct ControllerTest : gametest::GameWorld {
    GameManager* gm = nullptr;
    GameController* controller = nullptr;
    Timer* timer = nullptr;
    GameObject* dinos[3] = {};

    // A controller with three dinosaurs, each starting as `startActive` says.
    void Build(GAME_STATUS status, int selectedGun, std::array<bool, 3> startActive = {true, true, true}) {
        gm = MakeGameManager(status);
        gm->selectedGun = selectedGun;
        // Non-zero on purpose, as is 77 below, so that the clearing done by the start step shows.
        gm->levelStars = 5;
        gm->levelRemainingTime = 77;
        const char* names[3] = {"Dilo", "Comp", "Rex"};
        GameObject* go = GameObject::Create("GameController");
        controller = go->AddComponent<GameController>();
        for (int i = 0; i < 3; ++i) {
            dinos[i] = GameObject::Create(names[i]);
            dinos[i]->SetActive(startActive[i]);
            controller->dinos.push_back(dinos[i]);
        }
        timer = GameObject::Create("Timer")->AddComponent<Timer>();
    }
    // Reads each object's own switch, which is what the controller sets, in the order of the dinos
    // list.
    std::array<bool, 3> Active() const {
        return {dinos[0]->activeSelf(), dinos[1]->activeSelf(), dinos[2]->activeSelf()};
    }
    // The object the gameplay panel or the timer would run a sequence on.
    Component& Runner() { return *timer; }
};

TEST_F(ControllerTest, RegistersItselfAtCreation) {
    Build(GAME_STATUS::BEGIN, 1);
    // No frame has run since Build, so the registration happens on creation and not in the start
    // step.
    EXPECT_EQ(GameManager::CONTROLLER.Get(), controller);
}

// One row: the selection, the switches before start, and the switches expected after it.
struct GunCase {
    int selectedGun;
    std::array<bool, 3> startActive;
    std::array<bool, 3> expected;
};

class SelectedGunTest : public ControllerTest, public ::testing::WithParamInterface<GunCase> {};

TEST_P(SelectedGunTest, StartSwitchesOnOnlyTheChosenDinosaur) {
    const GunCase& c = GetParam();
    Build(GAME_STATUS::GAME_PLAY, c.selectedGun, c.startActive);
    Frames(1);
    EXPECT_EQ(Active(), c.expected);
    EXPECT_EQ(gm->levelStars, 0);
    EXPECT_EQ(gm->levelRemainingTime, 0);
}

// In the three valid rows the chosen dinosaur starts switched off, so start has to switch it on as
// well as the others off. The selection counts from 1, which puts 0, 4 and -1 out of range.
INSTANTIATE_TEST_SUITE_P(Table, SelectedGunTest,
                         ::testing::Values(GunCase{1, {false, true, true}, {true, false, false}},
                                           GunCase{2, {true, false, true}, {false, true, false}},
                                           GunCase{3, {true, true, false}, {false, false, true}},
                                           // Out of range: the scene's settings stay.
                                           GunCase{0, {true, false, true}, {true, false, true}},
                                           GunCase{4, {false, true, false}, {false, true, false}},
                                           GunCase{-1, {true, true, true}, {true, true, true}}));

TEST_F(ControllerTest, StartOutsidePlayLeavesTheDinosaursButClearsTheLevelValues) {
    for (GAME_STATUS status : {GAME_STATUS::BEGIN, GAME_STATUS::SUCCESS, GAME_STATUS::PAUSE,
                               GAME_STATUS::GAME_OVER, GAME_STATUS::SELECTION}) {
        // Each status gets a world of its own, so objects from the previous round cannot take
        // part. It is stepped directly, since it is not the fixture's world.
        World fresh;
        // During play selection 2 would turn this pattern into its opposite, so an unwanted switch
        // could not go unnoticed.
        Build(status, 2, {true, false, true});
        fresh.Step(1.0f / 60);
        EXPECT_EQ(Active(), (std::array<bool, 3>{true, false, true})) << static_cast<int>(status);
        EXPECT_EQ(gm->levelStars, 0);
        EXPECT_EQ(gm->levelRemainingTime, 0);
    }
}

TEST_F(ControllerTest, WrongNumberOfDinosaursIsReportedAndChangesNothing) {
    Build(GAME_STATUS::GAME_PLAY, 1, {false, true, true});
    // Shortened before the first frame, so start finds two entries. The third object still exists,
    // and Active can read all three.
    controller->dinos.pop_back();
    LogCapture cap;
    Frames(1);
    EXPECT_EQ(Active(), (std::array<bool, 3>{false, true, true}));
    EXPECT_TRUE(cap.Contains("dinos must list 3 dinosaurs, it lists 2"))
        << (cap.Lines().empty() ? "" : cap.Lines()[0]);
}

TEST_F(ControllerTest, SequencesDoNothingUntilRun) {
    Build(GAME_STATUS::GAME_PLAY, 1);
    timer->RemainingTime = 40;
    {
        // Calling these only creates the sequences. The first 3 s pass while both are held and the
        // next 3 s after the scope has destroyed them unrun.
        Sequence won = controller->CompleteLevel();
        Sequence lost = controller->GameOver();
        RunReal(3);
    }
    RunReal(3);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    // Start cleared the 77; if CompleteLevel had run it would be 40.
    EXPECT_EQ(gm->levelRemainingTime, 0);
}

TEST_F(ControllerTest, CompleteLevelWaitsTwoSecondsOfGameTime) {
    Build(GAME_STATUS::GAME_PLAY, 1);
    // Lets the start step clear the level values first, so the 40 checked at the end can only come
    // from the sequence.
    Frames(1);
    timer->RemainingTime = 40;
    Runner().StartCoroutine(controller->CompleteLevel());
    RunReal(1.9);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    // 1.9 + 0.2 = 2.1 s, just past the wait of 2 s.
    RunReal(0.2);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_EQ(gm->levelRemainingTime, 40);
}

TEST_F(ControllerTest, CompleteLevelWaitStretchesAtTimeScaleOneHundredth) {
    Build(GAME_STATUS::GAME_PLAY, 1);
    Frames(1);
    timer->RemainingTime = 40;
    Time::timeScale = 0.01f;
    Runner().StartCoroutine(controller->CompleteLevel());
    // 2 s of game time are 200 s of real time; frames of a quarter second keep the test short.
    RunReal(198, 0.25f);
    // 198 s at scale 0.01 are 1.98 s of game time, still short of 2; the next 4 s bring it to
    // 2.02. Until then the remaining time is not recorded either.
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
    EXPECT_EQ(gm->levelRemainingTime, 0);
    RunReal(4, 0.25f);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_EQ(gm->levelRemainingTime, 40);
}

struct TruncCase {
    float remaining;
    int recorded;
};
class RemainingTimeTest : public ControllerTest, public ::testing::WithParamInterface<TruncCase> {};

// The start step has not run when the sequence begins. It clears the values in the first frame,
// long before the sequence writes its result at 2 s.
TEST_P(RemainingTimeTest, RecordsWholeSecondsTowardZero) {
    Build(GAME_STATUS::GAME_PLAY, 1);
    timer->RemainingTime = GetParam().remaining;
    Runner().StartCoroutine(controller->CompleteLevel());
    RunReal(2.1);
    EXPECT_EQ(gm->levelRemainingTime, GetParam().recorded);
}

// The rows separate truncation from its neighbours: rounding would turn 12.9 into 13, and flooring
// would turn -1.9 into -2.
INSTANTIATE_TEST_SUITE_P(Table, RemainingTimeTest,
                         ::testing::Values(TruncCase{12.9f, 12}, TruncCase{12.0f, 12}, TruncCase{0.0f, 0},
                                           TruncCase{0.99f, 0}, TruncCase{-1.9f, -1}));

// Unlike GameOver, CompleteLevel does not look at the current status before it writes SUCCESS.
TEST_F(ControllerTest, CompleteLevelSetsSuccessWhateverTheStatus) {
    Build(GAME_STATUS::GAME_OVER, 1);
    Runner().StartCoroutine(controller->CompleteLevel());
    RunReal(2.1);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
}

// before is the status put in place during the wait, after the one expected once the sequence has
// ended.
struct OverCase {
    GAME_STATUS before;
    GAME_STATUS after;
};
class GameOverTest : public ControllerTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(GameOverTest, ChangesOnlyPlayIntoGameOver) {
    Build(GAME_STATUS::GAME_PLAY, 1);
    Runner().StartCoroutine(controller->GameOver());
    // The status changes while the sequence waits; only its value at the end counts.
    RunReal(0.1);
    gm->gameStatus = GetParam().before;
    // 0.15 s after the start the wait still runs; the next step reaches 0.25 s, by which time it
    // is over.
    RunReal(0.05);
    EXPECT_EQ(gm->gameStatus, GetParam().before) << "still waiting";
    RunReal(0.1);
    EXPECT_EQ(gm->gameStatus, GetParam().after);
}

// Only the first row changes. The others show that a status reached during the wait is not
// overwritten.
INSTANTIATE_TEST_SUITE_P(Table, GameOverTest,
                         ::testing::Values(OverCase{GAME_STATUS::GAME_PLAY, GAME_STATUS::GAME_OVER},
                                           OverCase{GAME_STATUS::SUCCESS, GAME_STATUS::SUCCESS},
                                           OverCase{GAME_STATUS::PAUSE, GAME_STATUS::PAUSE},
                                           OverCase{GAME_STATUS::BEGIN, GAME_STATUS::BEGIN}));

TEST_F(ControllerTest, BothClosingSequencesPendingEndInSuccess) {
    Build(GAME_STATUS::GAME_PLAY, 1);
    timer->RemainingTime = 9;
    Runner().StartCoroutine(controller->CompleteLevel());
    RunReal(1.0);
    // Started at 1.0 s, GameOver is through by 1.3 s, while CompleteLevel is due at 2.0 s. The
    // later write wins, so the level ends in SUCCESS even after GAME_OVER.
    Runner().StartCoroutine(controller->GameOver());
    RunReal(0.3);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_OVER);
    RunReal(1.0);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::SUCCESS);
}

TEST_F(ControllerTest, SequenceEndsWithoutItsStepsWhenItsObjectIsDeactivated) {
    Build(GAME_STATUS::GAME_PLAY, 1);
    GameObject* panel = GameObject::Create("Panel");
    // Player serves only as some component to run the sequence on, so that the object can be
    // deactivated without touching the timer.
    auto* host = panel->AddComponent<Player>();
    host->StartCoroutine(controller->CompleteLevel());
    RunReal(1.0);
    panel->SetActive(false);
    // Goes to 3 s in total, well past the 2 s at which the status would have changed.
    RunReal(2.0);
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
}

TEST_F(ControllerTest, CompleteLevelWithoutALiveTimerIsAReportedError) {
    Build(GAME_STATUS::GAME_PLAY, 1);
    // With the timer gone Runner() has no object to return, so a separate panel runs the sequence.
    Destroy(timer->gameObject());
    GameObject* panel = GameObject::Create("Panel");
    auto* host = panel->AddComponent<Player>();
    host->StartCoroutine(controller->CompleteLevel());
    // Capturing begins after the sequence was started, so the message must come from a later step:
    // the timer is needed only once the wait is over.
    LogCapture cap;
    RunReal(2.1);
    EXPECT_TRUE(cap.Contains("destroyed or missing"));
    // The failed read of the timer ends the sequence before it sets SUCCESS.
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::GAME_PLAY);
}

// --- Level and Player ----------------------------------------------------------------------

struct LevelTest : gametest::GameWorld {};

TEST_F(LevelTest, FindsItsSpawnPointChildAtCreation) {
    world.LoadSceneFromJson("T", Json::parse(R"({"objects": [
        {"name": "Level1", "components": [{"type": "Level", "LevelTime": 500}],
         "children": [{"name": "Marker"}, {"name": "PlayerSpawningPoint", "position": [4, 0, 9]}]},
        {"name": "Level2", "components": [{"type": "Level", "LevelTime": 500}],
         "children": [{"name": "Deeper", "children": [{"name": "PlayerSpawningPoint"}]}]},
        {"name": "Level3", "components": [{"type": "Level"}]}
    ]})"));
    auto* l1 = GameObject::Find("Level1")->GetComponent<Level>();
    // Already filled when the load returns, with no frame run. The spawn point is the second
    // child, so the search goes by name and not by position in the list.
    ASSERT_TRUE(l1->playerSpawningPoint);
    EXPECT_EQ(l1->playerSpawningPoint->gameObject()->name, "PlayerSpawningPoint");
    EXPECT_EQ(l1->playerSpawningPoint->position(), Vector3(4, 0, 9));
    EXPECT_FLOAT_EQ(l1->LevelTime, 500);
    // Only a direct child counts.
    EXPECT_FALSE(GameObject::Find("Level2")->GetComponent<Level>()->playerSpawningPoint);
    // A level with no children at all leaves the reference empty and raises no error.
    EXPECT_FALSE(GameObject::Find("Level3")->GetComponent<Level>()->playerSpawningPoint);
}

TEST_F(LevelTest, PlayerRegistersAtCreationAndTheNextSceneOverwritesIt) {
    world.LoadSceneFromJson(
        "A", Json::parse(R"({"objects": [{"name": "P", "components": [{"type": "Player"}]}]})"));
    // Used only for the null check: once scene B has loaded, this pointer must not be followed.
    Player* first = GameManager::player.Get();
    ASSERT_NE(first, nullptr);
    world.LoadSceneFromJson(
        "B", Json::parse(R"({"objects": [{"name": "Q", "components": [{"type": "Player"}]}]})"));
    // The old player's removal must not wipe the entry that the new one has made.
    ASSERT_TRUE(GameManager::player);
    EXPECT_EQ(GameManager::player->gameObject()->name, "Q");
}

TEST_F(LevelTest, RegistrationsReadAsNoneOnceTheirSceneIsGone) {
    world.LoadSceneFromJson("A", Json::parse(R"({"objects": [
        {"name": "C", "components": [{"type": "GameController"}, {"type": "Timer"}, {"type": "Player"}]}]})"));
    EXPECT_TRUE(GameManager::CONTROLLER && GameManager::TIMER && GameManager::player);
    // An empty scene registers nothing new, so the entries turn false because their objects are
    // gone and not because others replaced them.
    world.LoadSceneFromJson("B", Json::parse(R"({"objects": []})"));
    EXPECT_FALSE(GameManager::CONTROLLER);
    EXPECT_FALSE(GameManager::TIMER);
    EXPECT_FALSE(GameManager::player);
}

}  // namespace
