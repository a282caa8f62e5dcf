// GoogleAdMobController over the local test network: start-up, the app-open ad on resume,
// the rewarded interstitial.
#include "game/ads/google_ad_mob_controller.h"

#include <gtest/gtest.h>

#include "platform/ads/ads_services.h"
#include "platform/ads/test_ad_network.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

// Runs a GoogleAdMobController, built from scene JSON, against a TestAdNetwork whose loads take 1
// s without jitter. The fixture hands the network to AdsServices before it loads the scene,
// because the controller configures the network while starting up. A typical test requests an ad,
// runs real time just past the load, shows it, then compares the controller's ad fields with what
// the network reports as showing. Times must stay ordered around the settings: 1.2 s covers a
// load, and a show ends only after its configured seconds.
struct ControllerWorld : gametest::GameWorld {
    TestAdNetwork* net = nullptr;
    GoogleAdMobController* c = nullptr;
    // Initialised before the constructor body switches headless mode on, so the destructor can put
    // the process-wide flag back for later tests.
    bool savedHeadless = Application::isHeadless;

    ControllerWorld() {
        Application::isHeadless = true;
        TestAdSettings s;
        s.loadSeconds = 1;
        s.loadJitterSeconds = 0;
        s.interstitialSeconds = 2;
        s.rewardedSeconds = 4;
        auto n = std::make_unique<TestAdNetwork>(s, 5, "test");
        // Taken before the move: AdsServices owns the network afterwards and this pointer only
        // observes it.
        net = n.get();
        world.GetSystem<AdsServices>().Install(std::move(n));
        world.LoadSceneFromJson("Ads",
                                {{"objects",
                                  {{{"name", "AdMob"},
                                    {"components",
                                     {{{"type", "GoogleAdMobController"},
                                       {"AdmobInstID", "ca-app-pub-3940256099942544/1033173712"},
                                       {"AdmobRewID", "ca-app-pub-3940256099942544/5224354917"}}}}}}}});
        Frames(1);
        c = GameObject::Find("/AdMob")->GetComponent<GoogleAdMobController>();
    }
    ~ControllerWorld() override { Application::isHeadless = savedHeadless; }
    // Pause and resume follow each other with no frame between, so what the controller does comes
    // from the notifications alone.
    void Resume() {
        world.SetApplicationPaused(true);
        world.SetApplicationPaused(false);
    }
};

TEST_F(ControllerWorld, StartsUpWithoutRequestingAnyAd) {
    Json dump;
    world.GetSystem<AdsServices>().Dump(dump);
    const Json& admob = dump["ads"]["admob"];
    EXPECT_TRUE(admob["iosAppPause"].get<bool>());
    EXPECT_EQ(admob["requestConfiguration"]["tagForChildDirectedTreatment"], "unspecified");
    EXPECT_EQ(admob["requestConfiguration"]["testDeviceIds"],
              (Json{"SIMULATOR", "33BE2250B43518CCDA7DE426D04EE231"}));
    // Start-up configures the network but creates no ad; every load has to be asked for.
    EXPECT_TRUE(admob["ads"].empty());
}

TEST_F(ControllerWorld, AResumeShowsTheLoadedAppOpenAdOnceAndNothingAfterItsDismissal) {
    LogCapture cap;
    Resume();
    RunReal(0.5);
    EXPECT_FALSE(net->Showing()) << "nothing loaded: a resume shows nothing";

    c->RequestAndLoadAppOpenAd();
    RunReal(1.2);
    ASSERT_TRUE(c->appOpenAd);
    Resume();
    Resume();  // twice before it reports presented: the handlers are subscribed twice
    RunReal(0.1);
    EXPECT_TRUE(c->isShowingAppOpenAd);
    EXPECT_EQ(net->currentShow()->kind, "app open");
    Resume();  // while it shows: nothing
    // With the 0.1 s above this makes 2.2 s, past the 2 s show, so the dismissal has cleared both
    // the flag and the field.
    RunReal(2.1);
    EXPECT_FALSE(c->isShowingAppOpenAd);
    EXPECT_FALSE(c->appOpenAd);
    auto count = [&](const std::string& line) {
        return std::count(cap.Lines().begin(), cap.Lines().end(), line);
    };
    // One show gives two of each line because both resumes subscribed handlers. A third pair would
    // mean the resume during the show had subscribed too.
    EXPECT_EQ(count("AppOpenAd presented."), 2);
    EXPECT_EQ(count("AppOpenAd recorded an impression."), 2);
    EXPECT_EQ(count("AppOpenAd dismissed."), 2);
    EXPECT_EQ(net->settings().interstitialSeconds, 2);

    Resume();
    RunReal(0.2);
    EXPECT_FALSE(net->Showing()) << "only a new load makes an app-open ad available again";
}

TEST_F(ControllerWorld, TheRewardedInterstitialEmptiesItsFieldOnceDismissedAndPaysNoCoins) {
    c->RequestAndLoadRewardedInterstitialAd();
    RunReal(1.2);
    ASSERT_TRUE(c->rewardedInterstitialAd);
    c->ShowRewardedInterstitialAd();
    RunReal(0.1);
    EXPECT_EQ(net->currentShow()->kind, "rewarded interstitial");
    // 0.1 + 4.2 s exceeds the 4 s of rewardedSeconds, so the ad has closed by itself.
    RunReal(4.2);
    EXPECT_FALSE(c->rewardedInterstitialAd);
    c->ShowRewardedInterstitialAd();
    RunReal(0.1);
    EXPECT_FALSE(net->Showing());
    EXPECT_EQ(world.GetSystem<AdsServices>().rewardsGranted(), 0);
}

TEST_F(ControllerWorld, ShowsTheInterstitialLoadedEarlierOrStartsLoadingOne) {
    // With nothing loaded this call creates the ad and starts its load; it does not show it later
    // by itself, so a second call is needed.
    c->ShowInterstitialAd();
    ASSERT_TRUE(c->interstitialAd);
    EXPECT_FALSE(net->Showing());
    RunReal(1.2);
    c->ShowInterstitialAd();
    ASSERT_TRUE(net->Showing());
    EXPECT_EQ(net->currentShow()->kind, "interstitial");
}

}  // namespace
