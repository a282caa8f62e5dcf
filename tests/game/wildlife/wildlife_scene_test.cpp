// The real gameplay scenes with their population: what spawns, and fleeing animals turning
// back before the map's edge.
#include <gtest/gtest.h>

#include <set>

#include "game/wildlife/animal_behaviour.h"
#include "game/wildlife/enemy_dino_behaviour.h"
#include "game/wildlife/enemy_dino_places.h"
#include "game/wildlife/inst_animals.h"
#include "game/wildlife/lion_script.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "tests/game/wildlife/wildlife_fixture.h"

using namespace engine;

namespace {

// The parameter is the name of the scene to load. Each test loads it afresh into the fixture's own
// world.
class WildlifeSceneTest : public wildlifetest::WildlifeWorld,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(WildlifeSceneTest, PopulatesTheLevelFromItsTemplates) {
    world.LoadSceneNow(GetParam());
    Frames(2);

    auto* inst = FindObjectOfType<InstAnimals>();
    ASSERT_NE(inst, nullptr);
    EXPECT_GE(inst->DinoPos.size(), 3u);
    GameObject* player = GameObject::FindWithTag("dino");
    ASSERT_NE(player, nullptr);
    bool onAStart = false;
    // Which start is used is not fixed, so being within 1 unit of any of them will do.
    for (const auto& p : inst->DinoPos)
        onAStart = onAStart || glm::distance(p->transform()->position(), player->transform()->position()) < 1;
    EXPECT_TRUE(onAStart) << "the player starts on one of the start points";

    std::set<std::string> kinds;
    int prey = 0;
    for (AnimalBehaviour* a : FindObjectsOfType<AnimalBehaviour>()) {
        ++prey;
        kinds.insert(a->Type().name);
        EXPECT_EQ(a->gameObject()->tag, "enemy");
        EXPECT_TRUE(a->myAnim && a->myAnim->HasParameter("Dead"));
        EXPECT_TRUE(a->Cube) << a->gameObject()->Path();
    }
    // One animal for each spawn point: a point that was skipped or used twice shows up here.
    EXPECT_EQ(prey, static_cast<int>(inst->AnimalPos.size()));
    // The kinds are drawn at random, so asking for all six could fail by chance. With even picks,
    // three kinds or fewer in thirty draws has a chance of about 20 / 2^30, so four is a
    // dependable floor.
    EXPECT_GE(kinds.size(), 4u) << "thirty random picks of six kinds";

    int enemies = 0;
    for (EnemyDinoBehaviour* e : FindObjectsOfType<EnemyDinoBehaviour>()) {
        ++enemies;
        EXPECT_TRUE(e->myHealthBar);
        EXPECT_GE(e->AnimNames.size(), 3u);
        bool hurts = false;
        // The tag and the trigger setting must be on the same child; a tagged solid collider or an
        // untagged trigger does not count. Passing true takes in children that are switched off,
        // such as a hit volume that is on only during an attack.
        for (Collider* c : e->gameObject()->GetComponentsInChildren<Collider>(true))
            hurts = hurts || (c->gameObject()->CompareTag("enemyDinos") && c->isTrigger);
        EXPECT_TRUE(hurts) << e->gameObject()->Path() << " has a damaging trigger";
    }
    EXPECT_GE(enemies, 3);
    EXPECT_NE(GameObject::Find("AnimalLookCube"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("RotateCube").size(), 4u);
}

// A player who has just arrived gets to look round: no enemy dinosaur spawns within 40
// units of any start the player may be put on.
TEST_P(WildlifeSceneTest, NoEnemyDinosaurSpawnsWithinFortyUnitsOfAPlayerStart) {
    world.LoadSceneNow(GetParam());
    auto* inst = FindObjectOfType<InstAnimals>();
    auto* enemies = FindObjectOfType<EnemyDinoPlaces>();
    ASSERT_TRUE(inst && enemies);
    ASSERT_FALSE(inst->DinoPos.empty());
    ASSERT_FALSE(enemies->DinoPos.empty());
    for (const auto& start : inst->DinoPos)
        for (const auto& spawn : enemies->DinoPos) {
            // Heights are dropped, so a hill cannot make up for a spawn that is too near: 39 units
            // apart on the map and 10 in height would measure 40.3 in space and pass.
            const Vector3 a = start->transform()->position(), b = spawn->transform()->position();
            EXPECT_GE(glm::distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)), 40.0f)
                << spawn->Path() << " from " << start->Path();
        }
}

// A sleeping prey's bones keep still while its animator runs on, and waking poses them at
// once.
TEST_P(WildlifeSceneTest, SleepersHoldTheirPoseAndWakeIntoIt) {
    world.LoadSceneNow(GetParam());
    Frames(2);
    GameObject* player = GameObject::FindWithTag("dino");
    ASSERT_NE(player, nullptr);
    AnimalBehaviour* sleeper = nullptr;
    // A sleeper is prey whose behaviour is disabled. Being more than 30 units from the player
    // keeps it clear of waking during the frames that follow.
    for (AnimalBehaviour* a : FindObjectsOfType<AnimalBehaviour>())
        if (!a->enabled() && glm::distance(a->transform()->position(), player->transform()->position()) > 30)
            sleeper = a;
    ASSERT_NE(sleeper, nullptr);
    Animator* anim = sleeper->GetComponent<Animator>();
    // Takes the local rotation of each transform from the animal's root down, so two snapshots are
    // equal only if no bone has turned.
    auto pose = [&] {
        std::vector<Quaternion> rotations;
        for (Transform* t : sleeper->gameObject()->GetComponentsInChildren<Transform>())
            rotations.push_back(t->localRotation());
        return rotations;
    };
    const std::vector<Quaternion> asleep = pose();
    // Read together with the pose: over the same 20 frames the state's time must grow while the
    // bones stay as they are.
    const float before = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Frames(20);
    EXPECT_TRUE(anim->posingPaused());
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, before) << "the state machine runs on";
    EXPECT_EQ(pose(), asleep);

    // The player is brought to within 3 units, and a single frame has to be enough both to wake
    // the animal and to pose it.
    player->transform()->SetPosition(sleeper->transform()->position() + Vector3(3, 0, 0));
    Frames(1);
    EXPECT_TRUE(sleeper->enabled());
    EXPECT_FALSE(anim->posingPaused());
    // The state ran on for 20 frames during the sleep, so the first pose after waking must differ
    // from the one that was held.
    EXPECT_NE(pose(), asleep);
}

TEST_P(WildlifeSceneTest, AnimalsFleeingTowardsTheEdgeTurnBackBeforeIt) {
    world.LoadSceneNow(GetParam());
    Frames(1);
    GameObject* player = GameObject::FindWithTag("dino");
    const GameObject* lionTemplate = nullptr;
    // The lion's template is recognised by its component, not by its name or its place in the
    // list.
    for (const auto& t : FindObjectOfType<InstAnimals>()->Animals)
        if (t->GetComponent<LionScript>()) lionTemplate = t.Get();
    ASSERT_TRUE(player && lionTemplate);
    // Other lions share the class's flags (one that loses the player stops them all): only
    // the zones are under test here.
    for (LionScript* other : FindObjectsOfType<LionScript>()) Destroy(other->gameObject());
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(yaw);
        const Quaternion facing = glm::angleAxis(glm::radians(yaw), Vector3(0, 1, 0));
        // Starts 140 units from the centre along its own heading and 8 units up, so it runs
        // straight at one edge: a yaw of 90 puts it at (140, 8, 0), facing +x. The four headings
        // cover the four sides.
        const Vector3 start = facing * Vector3(0, 8, 140);
        GameObject* lion = Instantiate(lionTemplate, start, facing);
        lion->SetActive(true);
        player->transform()->SetRotation(facing);
        // The new lion gets its first frame before the class flags are set, so that its start-up
        // cannot undo them.
        Frames(1);
        LionScript::run = true;
        LionScript::rotationCounter = 1;
        float farthest = 0;
        // 360 frames are 6 seconds, which must be enough to run out, turn and come a good way
        // back.
        for (int i = 0; i < 360; ++i) {
            // The player gives chase close behind, so the lion keeps running.
            player->transform()->SetPosition(lion->transform()->position() -
                                             lion->transform()->forward() * 8.0f);
            Frames(1);
            const Vector3 p = lion->transform()->position();
            // The map is square, so the larger of the two coordinates tells how near the closest
            // edge is; the distance from the centre would overstate it towards the corners.
            farthest = std::max({farthest, std::abs(p.x), std::abs(p.z)});
        }
        EXPECT_LT(farthest, 195) << "it never reaches the edge at 200";
        const Vector3 p = lion->transform()->position();
        // The position is also the direction outwards from the centre, so a negative product means
        // facing inwards: at (0, 0, 180) with forward (0, 0, -1) it is -180.
        EXPECT_LT(glm::dot(lion->transform()->forward(), Vector3(p.x, 0, p.z)), 0) << "it heads back inwards";
        // Facing inwards is not enough: the lion must also have come back more than 10 units from
        // its farthest point.
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), farthest - 10);
        Destroy(lion);
        Frames(1);
    }
}

// Runs each test above once per scene, so both levels have to keep the same rules for spawns and
// edges.
INSTANTIATE_TEST_SUITE_P(Scenes, WildlifeSceneTest, ::testing::Values("GamePlay", "GameAssault"));

}  // namespace
