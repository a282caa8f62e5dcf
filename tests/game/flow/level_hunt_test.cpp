// Level 1 of the real gameplay scene won the way a player wins it: two prey locked, killed
// and eaten through the dinosaur's hunting handlers, the panel seeing its quota, paying the
// reward and closing the level.
#include <gtest/gtest.h>

#include "game/dino/dilo_cs.h"
#include "game/flow/game_play_panel.h"
#include "game/menus/level_selection.h"
#include "game/wildlife/animal_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/player_prefs.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

struct LevelHuntTest : gametest::GameWorld {
    LevelHuntTest() { PlayerPrefs::UseMemory(); }
    ~LevelHuntTest() override {
        GamePlayPanel::animalsToKill = 0;
        GamePlayPanel::LevelIsComplete = false;
        LevelSelection::Complete = false;
        PlayerPrefs::UseStore(nullptr);
    }

    // A prey animal as the hunt sees one: a collider tagged "enemy" on the "Prey" layer, with
    // the animator bool "Dead".
    static GameObject* Prey(const std::string& name, const Vector3& at) {
        Json controller;
        controller["parameters"] = Json::array({{{"name", "Dead"}, {"type", "bool"}}});
        controller["states"] = Json::array({{{"name", "Idle"}}});
        GameObject* prey = GameObject::Create(name);
        prey->tag = "enemy";
        prey->layer = AnimalBehaviour::kPreyLayer;
        prey->transform()->SetPosition(at);
        prey->AddComponent<BoxCollider>();
        prey->AddComponent<Animator>()->controller = AnimatorController::FromJson(controller, "<prey>");
        return prey;
    }
};

TEST_F(LevelHuntTest, LevelOneIsWonByEatingItsTwoPrey) {
    PlayerPrefs::SetInt("LevelNumber", 1);
    PlayerPrefs::SetInt("TOTAL_STARS", 40);
    world.LoadSceneNow("GamePlay");
    GameManager::Instance()->gameStatus = GAME_STATUS::GAME_PLAY;
    Frames(90);  // the dinosaur settles on the ground
    dilo_cs* dilo = GameObject::Find("/Dilo")->GetComponent<dilo_cs>();
    ASSERT_NE(dilo, nullptr);
    dilo_cs::animalIsRunning = false;

    for (int n = 1; n <= 2; ++n) {
        const Vector3 ahead = dilo->Cube->transform()->position() + dilo->transform()->forward() * 6.0f;
        GameObject* prey = Prey("Prey" + std::to_string(n), ahead);
        Frames(1);
        ASSERT_EQ(dilo->Target.Get(), prey) << n;
        dilo->PlayerAttack();
        Frames(1);
        ASSERT_TRUE(dilo->isEnemykilled) << n;
        dilo->PlayerEat();
        RunReal(5.2);
        dilo->PlayerEatFinish();
        EXPECT_EQ(GamePlayPanel::animalsToKill, n);
        EXPECT_EQ(GamePlayPanel::LevelIsComplete, n == 2) << n;
        if (n == 1) RunReal(1);  // the prey panel closes and its bar fills again
    }
    EXPECT_TRUE(LevelSelection::Complete);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 140);
    EXPECT_NE(GameObject::Find("/GameUI/Complete"), nullptr) << "the complete overlay shows";
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    // The won level closes 2 s of game time later: 200 s of real time at 0.01.
    RunReal(195, 0.25f);
    EXPECT_EQ(GameManager::Instance()->gameStatus, GAME_STATUS::GAME_PLAY);
    RunReal(10, 0.25f);
    EXPECT_EQ(GameManager::Instance()->gameStatus, GAME_STATUS::SUCCESS);
    EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_STARS"), 140);
}

}  // namespace
