// Activators' 25/26 band, and the two spawners on small fixtures.
#include <gtest/gtest.h>

#include "game/wildlife/destroy_me.h"
#include "game/wildlife/elephant_script.h"
#include "game/wildlife/elephant_script_enable.h"
#include "game/wildlife/enemy_dino_places.h"
#include "game/wildlife/enemy_dino_script.h"
#include "game/wildlife/enemy_script.h"
#include "game/wildlife/enemy_script_enable.h"
#include "game/wildlife/inst_animals.h"
#include "game/wildlife/zebra_script.h"
#include "platform/core/random.h"
#include "tests/game/wildlife/wildlife_fixture.h"

using namespace engine;
using wildlifetest::WildlifeWorld;

namespace {

// Checks how distance switches an animal's behaviour on and off, how the two spawners fill their
// points, and which errors their data raises. The tests build on WildlifeWorld, step frames and
// read back objects and class-wide counters. Such a counter outlives any one animal, so a test
// sets it after the warm-up frame that could change it. The two placement tests fill an inactive
// spawner first and then activate it, because activation starts it on whatever its lists hold by
// then.
struct ActivationTest : WildlifeWorld {};

// Between 25 and 26 the result depends on the state before: at 25.5 an animal that was on stays on
// and one that was off stays off. The gap keeps an animal standing near the limit from flipping on
// every small move.
TEST_F(ActivationTest, TheBehaviourWakesWithinTwentyFiveSleepsFromTwentySixAndHoldsBetween) {
    struct Case {
        float distance;
        bool enabledBefore;
        bool enabledAfter;
        int counterAfter;  // the class's turn counter, 3 before
    };
    // 25.5 with the behaviour on: its own distance check (25) clears the counter. A far
    // animal already asleep leaves a running class's counter alone.
    for (Case c : {Case{25, false, true, 3}, Case{25.5f, true, true, 0}, Case{25.5f, false, false, 3},
                   Case{26, true, false, 0}, Case{40, true, false, 0}, Case{40, false, false, 3}}) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.enabledBefore ? " on" : " off"));
        wildlifetest::TestPlayer player = MakePlayer(Vector3(c.distance, 0, 0), 0);
        auto* elephant = MakeAnimal<ElephantScript>(Vector3(0), 0);
        elephant->gameObject()->AddComponent<ElephantScriptEnable>();
        elephant->SetEnabled(c.enabledBefore);
        Frames(1);
        // The warm-up frame may already have switched the behaviour, as with the case that starts
        // on at 26, so the starting state is put back before the frame under test. The counter is
        // set after that frame for the same reason.
        elephant->SetEnabled(c.enabledBefore);
        ElephantScript::rotationCounter = 3;
        // Run starts true so that a cleared flag can be noticed. From 26 outwards it must be false
        // afterwards, even for the animal at 40 that was asleep already and whose class counter
        // stays at 3.
        elephant->GetComponent<Animator>()->SetBool("Run", true);
        Frames(1);
        EXPECT_EQ(elephant->enabled(), c.enabledAfter);
        EXPECT_EQ(ElephantScript::rotationCounter, c.counterAfter);
        if (c.distance >= 26) {
            EXPECT_FALSE(elephant->GetComponent<Animator>()->GetBool("Run"));
        }
        // Both objects go before the next case, so its animal cannot measure its distance to the
        // previous player.
        Destroy(player.root);
        Destroy(elephant->gameObject());
        Frames(1);
    }
}

TEST_F(ActivationTest, TheGenericActivatorFindsThePlayerByTheNameDilo) {
    wildlifetest::TestPlayer player = MakePlayer(Vector3(30, 0, 0), 0);
    // Without its tag the player cannot be found by a tag lookup, so the match on thePlayer below
    // has to come from the name.
    player.root->tag = "Untagged";
    auto* deer = MakeAnimal<EnemyScript>(Vector3(0), 0);
    auto* activator = deer->gameObject()->AddComponent<EnemyScriptEnable>();
    Frames(1);
    // At 30 units the warm-up frame may already have put the deer to sleep. Waking it again makes
    // the next frame show the change from on to off, along with the counter going from 2 to 0.
    deer->SetEnabled(true);
    EnemyScript::rotationCounter = 2;
    Frames(1);
    EXPECT_EQ(activator->thePlayer.Get(), player.root);
    EXPECT_FALSE(deer->enabled());
    EXPECT_EQ(EnemyScript::rotationCounter, 0);
}

struct SpawnTest : WildlifeWorld {
    // A spawn point is a bare object: its position and its yaw in degrees are what the spawned
    // object is expected to take over.
    GameObject* Point(const char* name, const Vector3& at, float yaw) {
        GameObject* p = GameObject::Create(name);
        p->transform()->SetPosition(at);
        p->transform()->SetEulerAngles(Vector3(0, yaw, 0));
        return p;
    }
};

TEST_F(SpawnTest, InstAnimalsPlacesThePlayerAndOneAnimalOfARandomKindAtEveryPoint) {
    wildlifetest::TestPlayer player = MakePlayer(Vector3(0), 0);
    auto* elephant = MakeAnimal<ElephantScript>(Vector3(500, 0, 0), 0);
    auto* zebra = MakeAnimal<ZebraScript>(Vector3(-500, 0, 0), 0);
    // The templates are inactive and stand at x 500 and -500, well outside the 100 to 120 range in
    // which the spawned animals are counted.
    elephant->gameObject()->SetActive(false);
    zebra->gameObject()->SetActive(false);

    GameObject* spawner = GameObject::Create("Spawner");
    spawner->SetActive(false);
    auto* inst = spawner->AddComponent<InstAnimals>();
    inst->Animals = {elephant->gameObject(), zebra->gameObject()};
    for (int i = 0; i < 3; ++i) inst->AnimalPos.push_back(Point("P", Vector3(100 + 10 * i, 0, 0), 45.0f * i));
    inst->DinoPos = {Point("Start", Vector3(7, 0, 9), 90)};
    // The seed makes the picks repeatable, yet the checks accept either kind at each point, so
    // they do not depend on which one is drawn.
    Random::InitState(3);
    spawner->SetActive(true);
    Frames(1);

    EXPECT_EQ(inst->Player.Get(), player.root);
    EXPECT_EQ(player.root->transform()->position(), Vector3(7, 0, 9))
        << "a single start point is always taken";
    // The start point has a yaw of 90, which turns forward from +z to +x.
    EXPECT_NEAR(player.root->transform()->forward().x, 1, 1e-4);
    int made = 0;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("enemy")) {
        const float x = o->transform()->position().x;
        if (x < 100 || x > 120) continue;
        ++made;
        // The point's index is recovered from the position, since the search promises no order: x
        // 110 gives 1, so a yaw of 45 is expected there.
        const int i = static_cast<int>(std::lround((x - 100) / 10));
        EXPECT_TRUE(o->GetComponent<ElephantScript>() || o->GetComponent<ZebraScript>());
        EXPECT_NEAR(o->transform()->eulerAngles().y, 45.0f * i, 1e-3);
    }
    EXPECT_EQ(made, 3);
}

TEST_F(SpawnTest, EnemyDinoPlacesSpawnsAtEveryPointThenHidesItsTwoObjects) {
    MakePlayer(Vector3(0), 0);
    auto* enemy = MakeEnemy<EnemyDinoScript>(Vector3(900, 0, 0), {"Run", "Attack1", "Dead"});
    enemy->gameObject()->SetActive(false);
    GameObject* off1 = GameObject::Create("Off1");
    GameObject* off2 = GameObject::Create("Off2");
    GameObject* spawner = GameObject::Create("Places");
    spawner->SetActive(false);
    auto* places = spawner->AddComponent<EnemyDinoPlaces>();
    // One template serves both points. It stays inactive, so the count of 2 below covers the two
    // spawned enemies and not the template.
    places->Dinosours = {enemy->gameObject()};
    places->DinoPos = {Point("E0", Vector3(300, 0, 0), 0), Point("E1", Vector3(0, 0, 300), 0)};
    places->OffDino1 = off1;
    places->OffDino2 = off2;
    spawner->SetActive(true);
    Frames(1);
    EXPECT_EQ(FindObjectsOfType<EnemyDinoScript>().size(), 2u);
    EXPECT_FALSE(off1->activeSelf());
    EXPECT_FALSE(off2->activeSelf());
}

TEST_F(SpawnTest, EmptyOrBrokenListsStopTheLoadNamingFileObjectAndField) {
    struct Case {
        const char* what;
        Json spawner;
        const char* expected;
    };
    // The bare object A serves as both template and point, which satisfies the list checks. Having
    // no behaviour, it fails only in the last case; the empty enemy points case expects the list
    // error although its template is just as bare.
    const Json points = {"/A"};
    const std::vector<Case> cases = {
        {"empty templates",
         {{"type", "InstAnimals"}, {"Animals", Json::array()}, {"AnimalPos", points}, {"DinoPos", points}},
         "field InstAnimals.Animals: needs at least one entry"},
        {"null spawn point",
         {{"type", "InstAnimals"}, {"Animals", points}, {"AnimalPos", {nullptr}}, {"DinoPos", points}},
         "field InstAnimals.AnimalPos: entry 0 is null"},
        {"no start points",
         {{"type", "InstAnimals"}, {"Animals", points}, {"AnimalPos", points}},
         "field InstAnimals.DinoPos: needs at least one entry"},
        {"empty enemy points",
         {{"type", "EnemyDinoPlaces"}, {"Dinosours", points}, {"DinoPos", Json::array()}},
         "field EnemyDinoPlaces.DinoPos: needs at least one entry"},
        {"a template without a behaviour",
         {{"type", "EnemyDinoPlaces"}, {"Dinosours", points}, {"DinoPos", points}},
         "/A has no enemy dinosaur behaviour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json scene = {
            {"objects", {{{"name", "A"}}, {{"name", "Spawner"}, {"components", Json::array({c.spawner})}}}}};
        // The error may come from the load or from the first frame, so both are inside the try,
        // and the failure line is reached only if neither throws.
        try {
            world.LoadSceneFromJson("Broken", scene, "scenes/broken.json");
            Frames(1);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("scenes/broken.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find("/Spawner"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        }
    }
}

TEST_F(SpawnTest, DestroyMeRemovesItsObject) {
    GameObject* go = GameObject::Create("Corpse");
    auto* d = go->AddComponent<DestroyMe>();
    // The method is called by its name, and the assertion stops the test if that call fails, since
    // the check after it would then prove nothing.
    ASSERT_TRUE(CallMethod(*d, "ItsDestroyTime"));
    Frames(1);
    EXPECT_EQ(GameObject::Find("Corpse"), nullptr);
}

}  // namespace
