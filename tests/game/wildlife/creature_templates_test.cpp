// The shipped creature templates against the shipped dinosaurs on flat ground: every prey
// kind sees every dinosaur ahead of it and flees the way the player faces, every dinosaur's
// rays lock every kind, and an enemy kind keeps biting after one of its kind has died.
#include <gtest/gtest.h>

#include <string>

#include "game/dino/dilo_cs.h"
#include "game/dino/dino_controller.h"
#include "game/wildlife/animal_behaviour.h"
#include "game/wildlife/enemy_attack_volume.h"
#include "game/wildlife/enemy_dino_behaviour.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/terrain_data.h"
#include "platform/ui/image.h"
#include "tests/game/wildlife/wildlife_fixture.h"

using namespace engine;

namespace {

const char* const kDinos[] = {"Dilo", "Comp", "Rex"};  // selectedGun 1, 2, 3
const char* const kPrey[] = {"Elephant", "Hippopotamus", "Lion", "Rhinoceros", "Zebra", "Deer"};
const char* const kEnemies[] = {"Sailback", "Hornface", "Clubtail"};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Quaternion Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0));
}

struct CreatureTemplatesTest : wildlifetest::WildlifeWorld {
    GameManager* gm = MakeGameManager(GAME_STATUS::GAME_PLAY);
    DinoController* dino = nullptr;

    // The HUD, the three dinosaurs (only `active` switched on, at the origin) and every
    // creature template switched off at the root, as the gameplay scenes place them, over a
    // flat "Ground"; the dinosaur is left to settle on it.
    void Load(int active) {
        gm->selectedGun = active;
        Json objects = Json::array({{{"template", "dinos/hud.json"}}});
        for (int i = 0; i < 3; ++i)
            objects.push_back({{"name", kDinos[i]},
                               {"template", "dinos/" + Lower(kDinos[i]) + ".json"},
                               {"active", i + 1 == active}});
        for (const char* kind : kPrey)
            objects.push_back(
                {{"name", kind}, {"template", "wildlife/" + Lower(kind) + ".json"}, {"active", false}});
        for (const char* kind : kEnemies)
            objects.push_back(
                {{"name", kind}, {"template", "wildlife/" + Lower(kind) + ".json"}, {"active", false}});
        world.LoadSceneFromJson("CreatureTest", {{"objects", objects}}, "<creature test>");
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition(Vector3(-200, 0, -200));
        ground->AddComponent<Terrain>()->terrainData = TerrainData::Flat(Vector3(400, 10, 400), 3, 0);
        ground->AddComponent<TerrainCollider>();
        GameObject* player = GameObject::Find(std::string("/") + kDinos[active - 1]);
        ASSERT_NE(player, nullptr);
        dino = player->GetComponent<DinoController>();
        ASSERT_NE(dino, nullptr);
        Frames(40);
        ASSERT_NEAR(player->transform()->position().y, 0.0f, 0.05f) << "standing on the ground";
    }
    Transform& Player() { return *dino->transform(); }
    // A copy of the template at the root, as the spawners make it.
    GameObject* Spawn(const std::string& kind, const Vector3& at, float yaw) {
        // Found first, copied after: the copy joins the roots, which may move them.
        GameObject* original = nullptr;
        for (GameObject* root : dino->gameObject()->scene()->roots)
            if (root->name == kind && !root->activeSelf()) original = root;
        GameObject* copy = original ? Instantiate(original, at, Yaw(yaw)) : nullptr;
        EXPECT_NE(copy, nullptr) << kind;
        if (copy) copy->SetActive(true);
        return copy;
    }
};

// Kind x dinosaur: seen from ahead at 10 units whichever way the dinosaur faces, it then
// runs the way the dinosaur faces; standing on the ground with its back to the dinosaur it
// is locked by the dinosaur's rays from 8 and from 15 units.
TEST_F(CreatureTemplatesTest, EveryPreyKindSeesFleesFromAndIsLockedByEveryDinosaur) {
    for (int d = 1; d <= 3; ++d) {
        Load(d);
        for (const char* kind : kPrey) {
            for (float facing : {0.0f, 90.0f, 180.0f, 270.0f}) {
                SCOPED_TRACE(testing::Message()
                             << kDinos[d - 1] << " facing " << facing << " seen by " << kind);
                dilo_cs::attacking = false;
                Player().SetRotation(Yaw(facing));
                // The animal 10 units along -z from the dinosaur, looking at it.
                GameObject* animal = Spawn(kind, Player().position() + Vector3(0, 0, -10), 0);
                ASSERT_NE(animal, nullptr);
                auto* behaviour = animal->GetComponent<AnimalBehaviour>();
                bool seen = false;
                for (int i = 0; i < 5 && !seen; ++i) {
                    Frames(1);
                    seen = behaviour->RunFlag();
                }
                EXPECT_TRUE(seen) << "last look-out hit: "
                                  << (behaviour->hitPoint.gameObject ? behaviour->hitPoint.gameObject->name
                                                                     : "none");
                if (seen) {
                    const Vector3 before = animal->transform()->position();
                    Frames(10);
                    const Vector3 way = Player().forward();
                    EXPECT_GT(glm::dot(animal->transform()->forward(), way), 0.9998f)
                        << "turned to the player's facing";
                    const Vector3 moved = animal->transform()->position() - before;
                    EXPECT_GT(glm::dot(moved, way), 0.5f) << "and ran that way";
                }
                Destroy(animal);
                Frames(1);
            }
            for (float distance : {8.0f, 15.0f}) {
                SCOPED_TRACE(testing::Message()
                             << kDinos[d - 1] << " locking " << kind << " at " << distance);
                Player().SetRotation(Yaw(0));
                GameObject* animal = Spawn(kind, Player().position() + Vector3(0, 0, distance), 0);
                ASSERT_NE(animal, nullptr);
                Frames(30);
                EXPECT_FALSE(animal->GetComponent<AnimalBehaviour>()->RunFlag()) << "it never saw the player";
                EXPECT_EQ(dino->Target.Get(), animal)
                    << "last ray hit: "
                    << (dino->hitInfo.gameObject ? dino->hitInfo.gameObject->name : "none");
                Destroy(animal);
                Frames(1);
            }
        }
    }
}

// Kind by kind: of two enemies in reach, the one that dies takes no permission to attack
// with it; the other goes on biting once the dead one is gone.
TEST_F(CreatureTemplatesTest, AnEnemyKindKeepsBitingAfterOneOfItsKindDies) {
    Load(1);
    Image* health = dino->myHealthBar.Get();
    ASSERT_NE(health, nullptr);
    for (const char* kind : kEnemies) {
        SCOPED_TRACE(kind);
        // Made first, the one that dies runs its frame step first: while dying in reach it
        // still takes every new permission its kind gets.
        GameObject* dying = Spawn(kind, Player().position() + Vector3(0, 0, 6), 180);
        GameObject* other = Spawn(kind, Player().position() + Vector3(5, 0, 8), 180);
        ASSERT_TRUE(dying && other);
        other->transform()->LookAt(Player().position());
        RunReal(2);
        EXPECT_LT(health->fillAmount(), 0.99f) << "they bite while both live";
        dying->GetComponent<EnemyDinoBehaviour>()->myHealthBar->SetFillAmount(0);
        bool bitten = false;
        float before = health->fillAmount();
        for (int frame = 0; frame < 600 && !bitten; ++frame) {
            Frames(1);
            // Only bites after the dead one is switched off count: none of its own.
            bitten = !dying->activeSelf() && health->fillAmount() < before - 1e-4f;
            before = health->fillAmount();
        }
        EXPECT_FALSE(dying->activeSelf()) << "the dead one is switched off 3 s after its death";
        EXPECT_TRUE(bitten) << "the other one bites within 10 s of the death";
        Destroy(dying);
        Destroy(other);
        health->SetFillAmount(1);
        Frames(1);
    }
}

}  // namespace
