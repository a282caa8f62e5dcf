// The AdMob side of the local test network: loads and their errors, shows and their ends,
// banners, and callbacks that come on the network's own thread.
#include "platform/ads/main_loop_executor.h"
#include "tests/platform/ads/ad_test_world.h"

using namespace engine;
using adtest::AdWorld;

namespace {

const std::string kUnit = "ca-app-pub-3940256099942544/1033173712";

// Turns each event into a line of text, such as "failed NO_FILL: No fill.", so tests can compare
// whole sequences. The handlers hold rec by reference, so it must outlive their use; the tests
// declare it before the ad.
std::shared_ptr<InterstitialAd> WatchedInterstitial(AdMobNetwork& admob, adtest::Recorder& rec,
                                                    const std::string& unit = kUnit) {
    auto ad = admob.CreateInterstitialAd(unit);
    ad->OnAdLoaded.Subscribe([&rec] { rec.Add("loaded"); });
    ad->OnAdFailedToLoad.Subscribe(
        [&rec](const AdError& e) { rec.Add(std::string("failed ") + NameOf(e.code) + ": " + e.message); });
    ad->OnAdOpening.Subscribe([&rec] { rec.Add("opening"); });
    ad->OnAdFailedToShow.Subscribe([&rec](const AdError& e) { rec.Add("failed to show: " + e.message); });
    ad->OnAdClosed.Subscribe([&rec] { rec.Add("closed"); });
    return ad;
}

struct LoadCase {
    const char* outcome;  // as the script writes it
    std::string unit;
    double resultAfter;  // seconds
    std::string event;
};

class AdMobLoadTest : public AdWorld, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AdMobLoadTest, ReportsItsResultAfterItsDelayOnly) {
    const LoadCase& c = GetParam();
    // "auto" scripts nothing and leaves the result to the network's own checks, which is how the
    // malformed unit ID gets its error. Other words must be ones the parser knows, since its
    // result is dereferenced unchecked.
    if (std::string(c.outcome) != "auto") net->SetNextLoad(c.unit, *ParseLoadOutcome(c.outcome));
    adtest::Recorder rec;
    auto ad = WatchedInterstitial(AdMob(), rec, c.unit);
    ad->LoadAd(AdRequest{{"kw"}});
    // Brackets the expected moment by 0.1 seconds on each side. For a result at 1.0, nothing may
    // arrive in the first 54 frames, and exactly one event must be there after 12 more.
    Run(c.resultAfter - 0.1);
    // The message is built only when the check fails, so Events()[0] is never read from an empty
    // list.
    EXPECT_TRUE(rec.Events().empty()) << rec.Events()[0];
    Run(0.2);
    ASSERT_EQ(rec.Events(), std::vector<std::string>{c.event});
    EXPECT_EQ(ad->IsLoaded(), c.event == "loaded");
}

// Four cases finish at loadSeconds, 1, and the timeout at timeoutSeconds, 3, so changing
// QuickSettings means changing these numbers too.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdMobLoadTest,
    ::testing::Values(
        LoadCase{"fill", kUnit, 1.0, "loaded"}, LoadCase{"nofill", kUnit, 1.0, "failed NO_FILL: No fill."},
        LoadCase{"network", kUnit, 1.0, "failed NETWORK_ERROR: Network error."},
        LoadCase{"timeout", kUnit, 3.0, "failed NETWORK_ERROR: Request timed out."},
        LoadCase{"auto", "ca-app-pub-39402560999425/1033173712", 1.0,
                 "failed INVALID_REQUEST: Invalid ad unit ID: ca-app-pub-39402560999425/1033173712"}));

TEST_F(AdWorld, AdMobCallbacksComeOffTheMainLoopAndTheExecutorBringsWorkBackAtTheNextFrame) {
    adtest::Recorder rec;
    auto ad = AdMob().CreateInterstitialAd(kUnit);
    int64_t callbackFrame = -1, mainFrame = -1;
    std::thread::id mainThread = std::this_thread::get_id(), workThread;
    ad->OnAdLoaded.Subscribe([&] {
        rec.Add("loaded");
        callbackFrame = world.frame();
        // Queued from inside the ad callback, on the delivery thread. The work notes its own frame
        // and thread so that the checks below can compare them with the callback's.
        MainLoopExecutor::ExecuteInUpdate([&] {
            mainFrame = world.frame();
            workThread = std::this_thread::get_id();
        });
    });
    ad->LoadAd({});
    Run(1.1);
    ASSERT_TRUE(rec.Has("loaded"));
    EXPECT_NE(rec.threads[0], mainThread);
    EXPECT_EQ(rec.threads[0], net->deliveryThreadId());
    EXPECT_EQ(workThread, mainThread);
    // Work queued during frame n runs in frame n + 1, not later in the same frame.
    EXPECT_EQ(mainFrame, callbackFrame + 1);
}

TEST_F(AdWorld, AnInterstitialOpensRunsItsLengthClosesAndIsUsedUp) {
    adtest::Recorder rec;
    auto ad = WatchedInterstitial(AdMob(), rec);
    ad->LoadAd({});
    Run(1.1);
    ad->Show();
    // Checked before any frame is stepped: Show itself uses up the loaded state, not the opening
    // that follows.
    EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial no longer reports loaded";
    Frames(2);
    ASSERT_NE(net->currentShow(), nullptr);
    EXPECT_EQ(net->currentShow()->kind, "interstitial");
    // Just past the 2 seconds that an interstitial lasts in these settings, so it closes without
    // any player action.
    Run(2.1);
    EXPECT_EQ(net->currentShow(), nullptr);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    // The second Show does not throw; its refusal arrives as an event, with the ad's state in
    // brackets.
    ad->Show();
    Frames(2);
    EXPECT_TRUE(rec.Has("failed to show: The ad is not ready to be shown (shown).")) << rec.Events().back();
}

struct RewardedCase {
    const char* outcome;
    double watchSeconds;
    std::vector<std::string> events;
    bool onScreenAfter;
};

class RewardedShowTest : public AdWorld, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedShowTest, PaysOnlyWhenWatchedToItsEnd) {
    const RewardedCase& c = GetParam();
    adtest::Recorder rec;
    auto ad = AdMob().CreateRewardedAd(kUnit);
    ad->OnAdOpening.Subscribe([&rec] { rec.Add("opening"); });
    ad->OnAdFailedToShow.Subscribe([&rec](const AdError&) { rec.Add("failed to show"); });
    ad->OnAdClosed.Subscribe([&rec] { rec.Add("closed"); });
    ad->OnUserEarnedReward.Subscribe([&rec](const Reward&) { rec.Add("reward"); });
    ad->LoadAd({});
    Run(1.1);
    // The outcome has to be scripted before Show, and it is set for this unit alone.
    net->SetNextShow(kUnit, *ParseShowOutcome(c.outcome));
    ad->Show();
    Run(c.watchSeconds);
    EXPECT_EQ(rec.Events(), c.events);
    EXPECT_EQ(net->Showing(), c.onScreenAfter);
}

// 4.2 seconds is just past the video's 4. A skip closes without a reward, a failure never opens,
// and "wait" pays at the end but stays on screen, the one case where something is still showing.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedShowTest,
    ::testing::Values(RewardedCase{"complete", 4.2, {"opening", "reward", "closed"}, false},
                      RewardedCase{"skip", 4.2, {"opening", "closed"}, false},
                      RewardedCase{"fail", 4.2, {"failed to show"}, false},
                      RewardedCase{"wait", 4.2, {"opening", "reward"}, true}));

TEST_F(AdWorld, APlayerCanSkipAfterTheSkipTimeAndCloseARewardedVideoOnlyOnceItEnded) {
    adtest::Recorder rec;
    auto ad = AdMob().CreateRewardedAd(kUnit);
    ad->OnUserEarnedReward.Subscribe([&rec](const Reward&) { rec.Add("reward"); });
    ad->OnAdClosed.Subscribe([&rec] { rec.Add("closed"); });
    ad->LoadAd({});
    Run(1.1);
    // "*" scripts the next show without naming a unit. Wait keeps the video from closing by
    // itself, so what happens next is up to the player calls below.
    net->SetNextShow("*", TestShowOutcome::Wait);
    ad->Show();
    // Half a second in, both the skip time of 1 second and the end at 4 are still ahead, so both
    // calls must be refused.
    Run(0.5);
    EXPECT_FALSE(net->PlayerSkip()) << "no skip before the skip time";
    EXPECT_FALSE(net->PlayerClose()) << "no close before the video ended";
    // Brings the show to 1.1 seconds, past the skip time but well short of the end. That is why
    // the closing comes without a reward.
    Run(0.6);
    EXPECT_TRUE(net->PlayerSkip());
    Frames(2);
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"closed"});
}

TEST_F(AdWorld, BannersGoUpAtTheirAnchorWhenLoadedAndDestroyingTwiceIsHarmless) {
    adtest::Recorder rec;
    auto top = AdMob().CreateBannerView(kUnit, AdSize::Banner(), AdPosition::TopRight);
    auto medium = AdMob().CreateBannerView(kUnit, AdSize::MediumRectangle(), AdPosition::BottomLeft);
    top->OnAdLoaded.Subscribe([&rec] { rec.Add("top loaded"); });
    top->LoadAd({});
    medium->LoadAd({});
    Run(0.5);
    EXPECT_TRUE(net->banners().empty()) << "nothing on screen before the load completes";
    Run(0.6);
    ASSERT_EQ(net->banners().size(), 2u);
    // The first entry is the banner that was created and loaded first, so begin() is the top one
    // and the next is the medium one.
    const TestBanner& first = net->banners().begin()->second;
    EXPECT_EQ(first.anchor, AdAnchor::TopRight);
    EXPECT_EQ(first.width, 320);
    EXPECT_EQ(first.height, 50);
    EXPECT_EQ(std::next(net->banners().begin())->second.anchor, AdAnchor::BottomLeft);
    EXPECT_EQ(std::next(net->banners().begin())->second.height, 250);
    EXPECT_TRUE(rec.Has("top loaded"));

    medium->Destroy();
    // The repeated call must change nothing: one banner remains, and it is the top one.
    medium->Destroy();
    Frames(1);
    ASSERT_EQ(net->banners().size(), 1u);
    EXPECT_EQ(net->banners().begin()->second.anchor, AdAnchor::TopRight);
    top.reset();  // dropping the view takes it off the screen too
    Frames(1);
    EXPECT_TRUE(net->banners().empty());
}

TEST_F(AdWorld, AppOpenAdsArriveLoadedAndFireTheirFullScreenEventsInOrder) {
    adtest::Recorder rec;
    std::shared_ptr<AppOpenAd> appOpen;
    // The ad is handed over through this callback, with a null error on success. Keeping it in
    // appOpen holds it alive after the callback returns, so its events can be subscribed to before
    // the show.
    AdMob().LoadAppOpenAd("ca-app-pub-3940256099942544/3419835294", ScreenOrientation::Portrait, {},
                          [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
                              rec.Add(e ? "load failed" : "load ok");
                              appOpen = ad;
                          });
    Run(1.1);
    ASSERT_TRUE(appOpen);
    appOpen->OnAdFullScreenContentOpened.Subscribe([&rec] { rec.Add("presented"); });
    appOpen->OnAdImpressionRecorded.Subscribe([&rec] { rec.Add("impression"); });
    appOpen->OnAdFullScreenContentClosed.Subscribe([&rec] { rec.Add("dismissed"); });
    appOpen->Show();
    appOpen->Show();  // asked again while on screen: no second show, no failure
    Run(2.2);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"load ok", "presented", "impression", "dismissed"}));

    net->SetNextLoad("*", TestLoadOutcome::NoFill);
    AdMob().LoadRewardedInterstitialAd("ca-app-pub-3940256099942544/5354046379", {},
                                       [&](std::shared_ptr<RewardedInterstitialAd> ad, const AdError* e) {
                                           // The error is read only when no ad came, so a failed
                                           // load must always pass one.
                                           rec.Add(ad ? "ri ok" : std::string("ri ") + NameOf(e->code));
                                       });
    Run(1.1);
    EXPECT_TRUE(rec.Has("ri NO_FILL"));
}

}  // namespace
