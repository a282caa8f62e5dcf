// A full-screen ad over a running level of the real GamePlay scene: while it is up no game
// time passes beneath it (the clock, an enemy biting, the player's health, the sequences),
// closing it resumes the level where it was, and none of it is an app pause or resume.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ads/ads_manager.h"
#include "game/dino/dino_controller.h"
#include "game/flow/game_play_panel.h"
#include "game/wildlife/enemy_dino_behaviour.h"
#include "platform/ads/ads_services.h"
#include "platform/ads/test_ad_network.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/image.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

// Counts the app's pause and resume notifications.
class PauseProbe : public Component {
    SAURHUNT_COMPONENT(PauseProbe)
public:
    int notes = 0;
    void OnApplicationPause(bool) override { ++notes; }
};

}  // namespace

SAURHUNT_REFLECT(PauseProbe) {}

namespace {

struct AdOverLevel : gametest::GameWorld {
    DinoController* dino = nullptr;
    GamePlayPanel* panel = nullptr;
    EnemyDinoBehaviour* enemy = nullptr;
    PauseProbe* probe = nullptr;

    AdOverLevel() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("LevelNumber", 1);
    }
    ~AdOverLevel() override {
        GamePlayPanel::animalsToKill = 0;
        GamePlayPanel::GameOver = false;
        PlayerPrefs::UseStore(nullptr);
    }

    template <class T>
    T* Live() {
        T* found = nullptr;
        world.ForEachLiveObject([&](GameObject* o) {
            T* c = o->GetComponent<T>();
            if (c && !found && o->activeInHierarchy()) found = c;
        });
        return found;
    }

    float Health() const { return dino->myHealthBar->fillAmount(); }

    // The level 1 of the shipped scene, its ads loaded, an enemy dinosaur biting the player.
    void StartBitten() {
        world.LoadSceneNow("GamePlay");
        GameManager::Instance()->gameStatus = GAME_STATUS::GAME_PLAY;
        probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
        RunReal(2);  // the dinosaur settles; the start-up loads (1 to 1.5 s) have answered
        dino = Live<DinoController>();
        panel = Live<GamePlayPanel>();
        ASSERT_NE(dino, nullptr);
        ASSERT_NE(panel, nullptr);
        world.ForEachLiveObject([&](GameObject* o) {
            if (!enemy)
                if (auto* e = o->GetComponent<EnemyDinoBehaviour>(); e && !e->thisIsDead) enemy = e;
        });
        ASSERT_NE(enemy, nullptr) << "the level spawns enemy dinosaurs";
        enemy->gameObject()->SetActive(true);
        // In reach (13 units) and facing the player, so it attacks at once (in reach an enemy
        // no longer turns, and none spawns near enough to have turned to the player already).
        enemy->transform()->SetPosition(dino->transform()->position() + dino->transform()->forward() * 6.0f);
        enemy->transform()->LookAt(dino->transform()->position());
        for (int i = 0; i < 600 && Health() > 0.9f; ++i) Frames(1);
        ASSERT_LT(Health(), 0.9f) << "the enemy bites";
    }

    // The bitten level with a full-screen ad over it that stays until the player closes it.
    TestAdNetwork* net = nullptr;
    void ShowOverBittenLevel(void (AdsManager::*show)()) {
        StartBitten();
        if (HasFatalFailure()) return;
        net = AdsServices::Current().testNetwork();
        ASSERT_NE(net, nullptr);
        net->SetNextShow("*", TestShowOutcome::Wait);
        (AdsManager::Instance().Get()->*show)();
        ASSERT_TRUE(net->Showing());
    }
};

TEST_F(AdOverLevel, AnInterstitialHoldsTheClockTheEnemyAndTheHealthUntilClosed) {
    ShowOverBittenLevel(&AdsManager::ShowInterstitialAdAdmob);
    if (HasFatalFailure()) return;

    const float health = Health(), clock = panel->mapTime;
    const double gameTime = Time::time;
    const Vector3 enemyAt = enemy->transform()->position();
    const Vector3 dinoAt = dino->transform()->position();
    RunReal(12);  // four times the ad's own length: it waits for the player
    ASSERT_TRUE(net->Showing());
    EXPECT_TRUE(Time::held);
    EXPECT_EQ(Health(), health);
    EXPECT_EQ(panel->mapTime, clock);
    EXPECT_EQ(Time::time, gameTime);
    EXPECT_EQ(enemy->transform()->position(), enemyAt);
    EXPECT_EQ(dino->transform()->position(), dinoAt);
    EXPECT_FLOAT_EQ(Time::timeScale, 1) << "the game's own time scale is left alone";

    ASSERT_TRUE(net->PlayerClose());
    RunReal(3);
    EXPECT_FALSE(Time::held);
    EXPECT_NEAR(clock - panel->mapTime, 3.0f, 0.05f) << "the clock goes on from where it stood";
    EXPECT_NEAR(Time::time - gameTime, 3.0, 0.05);
    EXPECT_NE(Health(), health) << "the fight goes on";
    EXPECT_EQ(probe->notes, 0) << "an ad is no app pause: no pause or resume went out";
}

// The keys are the ad's while it is up: Escape closes it (its back button) and does not also
// ask the level's quit question; W held does not walk the dinosaur.
TEST_F(AdOverLevel, TheKeysGoToTheAdNotToTheLevelBeneath) {
    ShowOverBittenLevel(&AdsManager::ShowInterstitialAdAdmob);
    if (HasFatalFailure()) return;
    Frames(2);
    auto& input = world.GetSystem<InputSystem>();
    input.SetKey(KeyCode::W, true);
    Frames(3);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "the game does not see the keys under the ad";
    input.SetKey(KeyCode::Escape, true);
    Frames(1);
    input.SetKey(KeyCode::Escape, false);
    EXPECT_FALSE(net->Showing()) << "Escape closes the ad";
    Frames(2);
    ASSERT_NE(panel->QuitPanel.Get(), nullptr);
    EXPECT_FALSE(panel->QuitPanel->activeSelf()) << "no quit question from the key that closed the ad";
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "a key still held is the game's again";
    input.SetKey(KeyCode::W, false);
}

TEST_F(AdOverLevel, ARewardedVideoHoldsTheLevelToo) {
    ShowOverBittenLevel(&AdsManager::ShowRewardedVendraAd);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(net->currentShow()->rewarded);
    const float health = Health(), clock = panel->mapTime;
    RunReal(net->settings().rewardedSeconds + 1);
    EXPECT_EQ(Health(), health);
    EXPECT_EQ(panel->mapTime, clock);
    ASSERT_TRUE(net->PlayerClose());  // seen to its end
    RunReal(1);
    EXPECT_NEAR(clock - panel->mapTime, 1.0f, 0.05f);
    EXPECT_EQ(probe->notes, 0);
}

}  // namespace
