// The prey animals: look-out, class-wide run and turn counter, the "Dead" freeze, the
// generic kind's differences, turning zones, contact, and the data checks at creation.
#include <gtest/gtest.h>

#include "game/dino/dilo_cs.h"
#include "game/wildlife/elephant_script.h"
#include "game/wildlife/enemy_script.h"
#include "game/wildlife/lion_script.h"
#include "game/wildlife/zebra_script.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/wildlife/wildlife_fixture.h"

using namespace engine;
using wildlifetest::WildlifeWorld;

namespace {

// Runs prey animals frame by frame against a player and checks what they see, when they run and
// where they turn. A sighting or a touch sets a run flag shared by the whole class, and a shared
// turn counter lets only the first mover turn to the player's facing. Since both are static, one
// animal's sighting shows up in another's movement, and several tests rely on that. Where a run
// must not depend on a sighting, the flag is set by hand after a first frame. The last test checks
// that unusable data raises an error on activation.
struct AnimalTest : WildlifeWorld {};

// This is the straight-line distance from the start, not the length of the path, so an animal that
// turns back brings it down again.
float Travelled(const Component& c, const Vector3& from) {
    return glm::distance(c.transform()->position(), from);
}

TEST_F(AnimalTest, SightingOnlyStartsARunWithinTwentyFiveUnits) {
    struct Case {
        float playerAhead;
        bool runs;
    };
    // The 30 unit case comes last on purpose of coverage: the flag is class-wide and was true in
    // the two cases before, so reading false also shows that no earlier run carries over.
    for (Case c : {Case{10, true}, Case{24.5f, true}, Case{30, false}}) {
        SCOPED_TRACE(c.playerAhead);
        // The player faces sideways, so a run turns the elephant to face +x.
        wildlifetest::TestPlayer player = MakePlayer(Vector3(0, 0, c.playerAhead), 90);
        auto* elephant = MakeAnimal<ElephantScript>(Vector3(0), 0);
        Frames(1);
        EXPECT_EQ(ElephantScript::run, c.runs);
        EXPECT_EQ(dilo_cs::animalIsRunning, c.runs);
        EXPECT_EQ(elephant->myAnim->GetBool("Run"), c.runs);
        if (c.runs) {
            EXPECT_EQ(ElephantScript::rotationCounter, 1);
            EXPECT_NEAR(elephant->transform()->forward().x, 1, 1e-4);
            // One frame's travel is 6 / 60 = 0.1 units, so the animal already moves in the frame
            // in which it sees the player.
            EXPECT_NEAR(Travelled(*elephant, Vector3(0)), 6.0f / 60, 1e-4);
            // The hit is the object that carries the collider, which is the player's body and not
            // its root.
            EXPECT_EQ(elephant->hitPoint.gameObject.Get(), player.body);
        } else {
            EXPECT_FLOAT_EQ(Travelled(*elephant, Vector3(0)), 0);
        }
        Destroy(player.root);
        Destroy(elephant->gameObject());
        Frames(1);
    }
}

// Each of the three rays sees the player where it stands; behind the eye none does (the
// look-out casts nothing then, and the last hit stands).
TEST_F(AnimalTest, EachLookoutRaySeesThePlayerAndNoneSeesBehind) {
    struct Case {
        Vector3 player;
        bool runs;
    };
    for (Case c : {Case{{0, 0, 12}, true}, Case{{-12, 0, 1}, true}, Case{{12, 0, 1}, true},
                   Case{{0, 0, -12}, false}}) {
        // The trace folds x and z into one number that differs for each case: 1200 ahead, 88 left,
        // 112 right and -1200 behind.
        SCOPED_TRACE(c.player.x + c.player.z * 100);
        wildlifetest::TestPlayer player = MakePlayer(c.player, 90);
        auto* animal = MakeAnimal<ElephantScript>(Vector3(0), 0);
        Frames(1);
        EXPECT_EQ(ElephantScript::run, c.runs);
        // The animal is new in each case, so with no ray cast its last hit is still empty.
        EXPECT_EQ(animal->hitPoint.gameObject.Get() != nullptr, c.runs);
        Destroy(player.root);
        Destroy(animal->gameObject());
        Frames(1);
    }
}

TEST_F(AnimalTest, OneSightingRunsTheWholeClassButOnlyTheFirstTurns) {
    MakePlayer(Vector3(0, 0, 10), 90);
    auto* seer = MakeAnimal<ElephantScript>(Vector3(0), 0);
    // A second elephant looking away, and a lion nearby: different classes share nothing.
    auto* other = MakeAnimal<ElephantScript>(Vector3(8, 0, 0), 180);
    auto* lion = MakeAnimal<LionScript>(Vector3(-8, 0, 0), 180);
    Frames(3);
    EXPECT_TRUE(ElephantScript::run);
    EXPECT_FALSE(LionScript::run);
    EXPECT_EQ(ElephantScript::rotationCounter, 1);
    EXPECT_NEAR(seer->transform()->forward().x, 1, 1e-4) << "the first to move turns to the player's facing";
    EXPECT_NEAR(other->transform()->forward().z, -1, 1e-4) << "the others run on the way they face";
    EXPECT_GT(Travelled(*other, Vector3(8, 0, 0)), 0.2f);
    EXPECT_FLOAT_EQ(Travelled(*lion, Vector3(-8, 0, 0)), 0);
}

TEST_F(AnimalTest, ADeadAnimalStaysPutButItsLookoutStillRunsItsClass) {
    MakePlayer(Vector3(0, 0, 10), 90);
    auto* dead = MakeAnimal<ElephantScript>(Vector3(0), 0);
    auto* other = MakeAnimal<ElephantScript>(Vector3(8, 0, 0), 180);
    // Dead is set before the first frame, so this animal never gets to take a step. The other
    // elephant looks away from the player, which leaves the dead one's look-out as the only source
    // of the run.
    dead->GetComponent<Animator>()->SetBool("Dead", true);
    Frames(3);
    EXPECT_TRUE(ElephantScript::run);
    EXPECT_FLOAT_EQ(Travelled(*dead, Vector3(0)), 0);
    EXPECT_GT(Travelled(*other, Vector3(8, 0, 0)), 0.2f);
}

TEST_F(AnimalTest, AFirstHitOnATreeHidesThePlayerFromTheNamedKindsButNotFromTheGenericOne) {
    // The player stands to the animals' left, a tree right in front of their eyes.
    wildlifetest::TestPlayer player = MakePlayer(Vector3(-10, 0, 1), 0);
    // The tree's near face is at z 3.5, in the path of the forward ray, while the player at x -10
    // can be met only by the left one.
    MakeWall(Vector3(0, 1, 4), Vector3(1, 3, 1));
    MakeAnimal<ZebraScript>(Vector3(0), 0);
    Frames(1);
    EXPECT_FALSE(ZebraScript::run) << "the left ray is not cast after the tree";

    // The generic kind knows the player by the collider object named "Dilo".
    player.body->name = "Dilo";
    MakeAnimal<EnemyScript>(Vector3(0, 0, 0.5f), 0);
    Frames(1);
    EXPECT_TRUE(EnemyScript::run) << "every ray is cast; the left one hits \"Dilo\"";
}

TEST_F(AnimalTest, TheGenericAnimalHoldsStillWhileThePlayerAttacksAndLeavesTheSharedFlagAlone) {
    wildlifetest::TestPlayer player = MakePlayer(Vector3(0, 0, 10), 90);
    auto* deer = MakeAnimal<EnemyScript>(Vector3(0), 0);
    Frames(1);
    EXPECT_EQ(deer->Player.Get(), player.root)
        << "with none set in the scene it takes the dinosaur tagged dino";
    // Setting the flag directly keeps the test independent of whether the deer sees the player, so
    // the attacking flag alone decides between standing and moving.
    EnemyScript::run = true;
    dilo_cs::attacking = true;
    Frames(5);
    EXPECT_FLOAT_EQ(Travelled(*deer, Vector3(0)), 0);
    EXPECT_FALSE(dilo_cs::animalIsRunning);

    dilo_cs::attacking = false;
    Frames(5);
    EXPECT_GT(Travelled(*deer, Vector3(0)), 0.3f);
    EXPECT_FALSE(dilo_cs::animalIsRunning);
    // The counter reads 1 after several frames of running, so the turn was taken once and not
    // again on each frame.
    EXPECT_EQ(EnemyScript::rotationCounter, 1);

    // Losing the player stops it but keeps its turn counter (only its activator clears it).
    player.root->transform()->SetPosition(Vector3(0, 0, 100));
    Frames(1);
    EXPECT_FALSE(EnemyScript::run);
    EXPECT_EQ(EnemyScript::rotationCounter, 1);
    EXPECT_FALSE(deer->myAnim->GetBool("Run"));
}

TEST_F(AnimalTest, ZebrasLogTheirTurnCounterWhileRunning) {
    MakePlayer(Vector3(0, 0, 10), 90);
    MakeAnimal<ZebraScript>(Vector3(0), 0);
    // The capture starts after the zebra is built, so only lines from the two frames are counted,
    // one per frame. The first already reads 1 because the counter goes up before it is logged.
    LogCapture cap;
    Frames(2);
    ASSERT_EQ(cap.Lines().size(), 2u);
    EXPECT_EQ(cap.Lines()[0], "1");
}

TEST_F(AnimalTest, ARunningAnimalEnteringATurningZoneHeadsForTheLookCube) {
    MakePlayer(Vector3(0, 0, -20), 0);
    GameObject* look = GameObject::Create("AnimalLookCube");
    look->transform()->SetPosition(Vector3(0, 0, -50));
    GameObject* zone = MakeWall(Vector3(0, 0, 6), Vector3(20, 10, 2), "Zone");
    zone->tag = "RotateCube";
    // As a trigger the zone reports the lion's entry without blocking it. It is 2 deep around z 6,
    // so the lion meets it near z 5.
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* lion = MakeAnimal<LionScript>(Vector3(0), 0, true);
    lion->speed = 10;
    Frames(1);
    // The player is behind the lion, so no sighting would start this run.
    LionScript::run = true;
    LionScript::rotationCounter = 1;  // already turned: it runs on towards the zone
    // At speed 10, sixty frames would carry the lion about 10 units, past the zone, if it never
    // turned. Ending short of z 6 therefore shows that it came back.
    Frames(60);
    EXPECT_LT(lion->transform()->forward().z, -0.99f) << "turned back towards the look point";
    EXPECT_LT(lion->transform()->position().z, 6) << "and runs on in the new direction";
}

TEST_F(AnimalTest, ThePlayerTouchingAnIdleAnimalStartsItsClassRunning) {
    wildlifetest::TestPlayer player = MakePlayer(Vector3(0, 0, 20), 0);
    auto* body = player.root->AddComponent<Rigidbody>();
    // Without gravity the player keeps its height and glides level at the zebra. It covers the 20
    // units in about 60 frames, and 90 leave room for the contact to register.
    body->useGravity = false;
    body->SetVelocity(Vector3(0, 0, -20));
    // The zebra faces away from the approaching player, so the touch and not the look-out has to
    // start the run.
    MakeAnimal<ZebraScript>(Vector3(0, 0, 0), 180, true);
    LogCapture quiet;  // a running zebra logs its counter
    Frames(90);
    EXPECT_TRUE(ZebraScript::run);
}

TEST_F(AnimalTest, APreyWhoseDataCannotWorkStopsTheLoadNamingTheFileAndObject) {
    struct Case {
        const char* what;
        std::vector<std::string> bools;
        std::vector<std::string> boolName;
        const char* expected;
        bool taggedOffThePreyLayer = false;
    };
    // Each case spoils one thing. Dead is required even though BoolName does not list it, while
    // Gallop is listed but absent from the controller. Only the last case sets the enemy tag,
    // which brings in the layer rule.
    for (const Case& c :
         {Case{"no Dead", {"Run"}, {"Run"}, "has no bool \"Dead\""},
          Case{"no running flag", {"Run", "Dead"}, {"Gallop"}, "has no bool \"Gallop\""},
          Case{"no BoolName", {"Run", "Dead"}, {}, "ElephantScript.BoolName"},
          // The dinosaur's target rays would never find it.
          Case{"off the Prey layer", {"Run", "Dead"}, {"Run"}, "must be 8 (\"Prey\")", true}}) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create("Jumbo");
        // While the object is inactive its components can be added and filled in any order.
        // Activating it inside the try runs the checks on the finished data.
        go->SetActive(false);
        if (c.taggedOffThePreyLayer) go->tag = "enemy";
        go->AddComponent<Animator>()->controller =
            wildlifetest::BoolController(c.bools, "wildlife/jumbo.controller.json");
        auto* e = go->AddComponent<ElephantScript>();
        e->BoolName = RequiredList<std::string>(c.boolName.begin(), c.boolName.end());
        // Cube is given a value so that an empty reference cannot be what the error reports.
        e->Cube = go;
        try {
            go->SetActive(true);
            ADD_FAILURE() << "no error";
        } catch (const DataError& err) {
            const std::string msg = err.what();
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
            EXPECT_NE(msg.find("/Jumbo"), std::string::npos) << msg;
        }
        Destroy(go);
    }
}

}  // namespace
