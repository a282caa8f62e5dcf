// AdsManager over a recording backend (the order of its calls, the fallbacks of each show)
// and over the local test network (alternation, rewards, failures, threads).
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "game/ads/show_ads.h"
#include "game/ui/ui_manager.h"
#include "platform/ads/ads_services.h"
#include "platform/ads/test_ad_network.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "tests/game/ads/recording_ads.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

// A stand-in shop screen: counts the rewards the shop is handed.
class RewardShop : public UIScreen {
    SAURHUNT_COMPONENT(RewardShop)
public:
    int paid = 0;
    void OnRewardedVideoCompletedShop() { ++paid; }
};

// The class exists only in this test, so the game's code cannot name its type. Declaring the base
// and the method here lets it be handled as a UIScreen and the method be found by its name.
SAURHUNT_REFLECT(RewardShop) {
    t.Base<UIScreen>();
    t.Method("OnRewardedVideoCompletedShop", &RewardShop::OnRewardedVideoCompletedShop);
}

namespace {

// These have to match the ids in the shared template: the expected call lists below are built from
// them, so a new id there needs the same change here.
const std::string kInst = "ca-app-pub-3940256099942544/1033173712";
const std::string kRew = "ca-app-pub-3940256099942544/5224354917";
const std::string kBanner = "ca-app-pub-3940256099942544/6300978111";
using Calls = std::vector<std::string>;

// The manager as the scenes place it (the shared template).
Json ManagerEntry(Json overrides = Json::object()) {
    // Without overrides the entry has no components of its own and the template stands as it is.
    // With some, a single AdsManager component carries them: {"AdmobInstID": "x"} gives [{"type":
    // "AdsManager", "AdmobInstID": "x"}].
    Json entry = {{"name", "AdsManager"}, {"template", "scenes/common/ads_manager.json"}};
    if (!overrides.empty()) entry["components"] = Json::array({Json{{"type", "AdsManager"}}});
    for (auto& [k, v] : overrides.items()) entry["components"][0][k] = v;
    return entry;
}

// `backend` only borrows: the ads services own the object once it is installed, and the tests use
// the pointer to set what is loaded and to read the calls.
struct RecordedManager : gametest::GameWorld {
    adtest::RecordedBackend* backend = nullptr;
    AdsManager* manager = nullptr;

    // The backend has to be installed before the scene loads, because the manager makes its
    // start-up calls as the scene begins and they must land in this log. `extra` adds objects
    // after the manager in the same scene.
    void Place(Json extra = Json::array()) {
        auto b = std::make_unique<adtest::RecordedBackend>();
        // The pointer is taken before the move, which leaves `b` empty.
        backend = b.get();
        world.GetSystem<AdsServices>().Install(std::move(b));
        Json objects = Json::array({ManagerEntry()});
        for (auto& e : extra) objects.push_back(e);
        world.LoadSceneFromJson("Ads", {{"objects", objects}});
        Frames(1);
        manager = AdsManager::Instance().Get();
        ASSERT_NE(manager, nullptr);
    }
};

TEST_F(RecordedManager, StartsUpInItsOrderOnceAndALaterCopyGivesWay) {
    LogCapture cap;
    Place();
    // The list is compared whole, so an extra, missing or moved call fails. The backend numbers
    // the ads it creates in one series across all kinds: start-up takes 1 for the interstitial and
    // 2 for the rewarded ad, so the next ad created is number 3.
    EXPECT_EQ(
        backend->log.calls,
        (Calls{"vendra.Initialize(5183521, test, per placement)", "vendra.SetBannerPosition(TOP_CENTER)",
               "admob.SetRequestConfiguration(unspecified, SIMULATOR)", "admob.Initialize",
               "vendra.Load(Interstitial_Android)", "vendra.Load(Rewarded_Android)",
               "admob.CreateInterstitialAd(" + kInst + ") -> interstitial1",
               "interstitial1.LoadAd(vendra-admob-sample)",
               "admob.CreateRewardedAd(" + kRew + ") -> rewarded2", "rewarded2.LoadAd(vendra-admob-sample)",
               "vendra.LoadBanner(Banner_Android)"}));
    EXPECT_EQ(cap.Lines(), Calls{"Loading Ad: Rewarded_Android"});

    // Clearing the log here means that any call found below was made after the second scene was
    // loaded with its own copy of the manager.
    backend->log.calls.clear();
    world.LoadSceneFromJson("Next", {{"objects", Json::array({ManagerEntry()})}});
    Frames(2);
    EXPECT_EQ(AdsManager::Instance().Get(), manager);
    EXPECT_EQ(FindObjectsOfType<AdsManager>().size(), 1u);
    // The message is built only when the check fails, and then the list has a first entry to read.
    EXPECT_TRUE(backend->log.calls.empty()) << backend->log.calls[0];
}

// One row of the table: `operations` are manager methods called in order by name, the next two
// fields say which ads are ready beforehand, and `expected` is the complete list of calls that
// must follow.
struct FallbackCase {
    const char* name;
    Calls operations;
    bool admobInterstitialLoaded;
    Calls vendraReady;
    Calls expected;
};

// The fixture is already a Google Test class through RecordedManager, so only the parameter
// interface is added; TestWithParam would bring in a second Test base.
class ShowFallbackTest : public RecordedManager, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(ShowFallbackTest, CallsTheNetworksInItsOrder) {
    const FallbackCase& c = GetParam();
    Place();
    // The readiness is set after start-up, which has created the interstitial, and the log is then
    // cleared so that the expected lists leave out the start-up calls.
    backend->admob.lastInterstitial->loaded = c.admobInterstitialLoaded;
    backend->vendra.ready = c.vendraReady;
    backend->log.calls.clear();
    // The methods are called through reflection, so a name that is not registered fails here and
    // not as a missing call.
    for (const std::string& op : c.operations) ASSERT_TRUE(CallMethod(*manager, op)) << op;
    EXPECT_EQ(backend->log.calls, c.expected);
}

// Start-up used numbers 1 and 2, so a replacement is number 3 if no other ad was created in
// between.
const std::string kNewInterstitial = "admob.CreateInterstitialAd(" + kInst + ") -> interstitial3";
const std::string kNewRewarded = "admob.CreateRewardedAd(" + kRew + ") -> rewarded3";

// The rows show that the fallbacks differ. An AdMob interstitial that is not loaded is destroyed
// and requested anew after Vendra Ads has shown its own. ShowAdVendraInst with nothing ready shows
// nothing and only asks for a load. A Vendra rewarded video that is not ready gives way to the
// held AdMob one, and both networks are then asked for a new one. A second top banner first
// destroys the one before it, while destroying the medium banner before any request makes no call.
INSTANTIATE_TEST_SUITE_P(
    Table, ShowFallbackTest,
    ::testing::Values(
        FallbackCase{
            "AdMobInterstitialLoaded", {"ShowInterstitialAdAdmob"}, true, {}, {"interstitial1.Show"}},
        FallbackCase{"AdMobInterstitialNotLoaded",
                     {"ShowInterstitialAdAdmob"},
                     false,
                     {"Interstitial_Android"},
                     {"vendra.Show(Interstitial_Android)", "interstitial1.Destroy", kNewInterstitial,
                      "interstitial3.LoadAd(vendra-admob-sample)"}},
        FallbackCase{"VendraInstReady",
                     {"ShowAdVendraInst"},
                     true,
                     {"Interstitial_Android"},
                     {"vendra.Show(Interstitial_Android)"}},
        FallbackCase{"VendraInstNotReadyAdMobLoaded",
                     {"ShowAdVendraInst"},
                     true,
                     {},
                     {"interstitial1.Show", "vendra.Load(Interstitial_Android)"}},
        FallbackCase{
            "VendraInstNeither", {"ShowAdVendraInst"}, false, {}, {"vendra.Load(Interstitial_Android)"}},
        FallbackCase{"VendraRewardedReady",
                     {"ShowRewardedVendraAd"},
                     false,
                     {"Rewarded_Android"},
                     {"vendra.Show(Rewarded_Android)"}},
        FallbackCase{"VendraRewardedNotReady",
                     {"ShowRewardedVendraAd"},
                     false,
                     {},
                     {"rewarded2.Show", "vendra.Load(Rewarded_Android)", kNewRewarded,
                      "rewarded3.LoadAd(vendra-admob-sample)"}},
        FallbackCase{
            "AdMobRewardedHeld", {"ShowRewardedAdAdmob"}, false, {"Rewarded_Android"}, {"rewarded2.Show"}},
        FallbackCase{
            "TopBannerTwice",
            {"RequestBannerAd", "RequestBannerAd"},
            false,
            {},
            {"admob.CreateBannerView(" + kBanner + ", 320x50, TopRight) -> banner3", "banner3.LoadAd",
             "banner3.Destroy", "admob.CreateBannerView(" + kBanner + ", 320x50, TopRight) -> banner4",
             "banner4.LoadAd"}},
        FallbackCase{"MediumBannerDestroyedBeforeAnyRequest", {"DestroyMediumBannerAd"}, false, {}, {}},
        FallbackCase{"MediumBannerDestroyedTwice",
                     {"RequestMediumBannerAd", "DestroyMediumBannerAd", "DestroyMediumBannerAd"},
                     false,
                     {},
                     {"admob.CreateBannerView(" + kBanner + ", 300x250, BottomLeft) -> banner3",
                      "banner3.LoadAd", "banner3.Destroy", "banner3.Destroy"}},
        FallbackCase{"VendraBannerLoadsAgainBeforeShowing",
                     {"ShowBannerVendraAd", "HideBannerVendraAd"},
                     false,
                     {},
                     {"vendra.LoadBanner(Banner_Android)", "vendra.ShowBanner(Banner_Android)",
                      "vendra.HideBanner(keep)"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RecordedManager, ShowAdsShowsAnInterstitialAndAMediumBannerWhileItsScreenIsActive) {
    Place({{{"name", "Screen"}, {"components", {{{"type", "showAds"}}}}}});
    Frames(1);
    // A reference, not a copy, so the last check also sees the call made when the screen is
    // switched off.
    const Calls& calls = backend->log.calls;
    ASSERT_GE(calls.size(), 3u);
    // Start-up makes 11 calls, at indexes 0 to 10, so index 11 is the first one made for the
    // screen.
    EXPECT_EQ(calls[11], "vendra.Show(Interstitial_Android)")
        << "nothing was loaded yet: the Vendra Ads fallback";
    // The banner's creation is the last call but one, as its LoadAd follows. It is number 4
    // because the interstitial fallback has already created number 3.
    EXPECT_EQ(calls[calls.size() - 2],
              "admob.CreateBannerView(" + kBanner + ", 300x250, BottomLeft) -> banner4");
    // No frame is run after this, so the banner has to be destroyed at once as the screen becomes
    // inactive.
    GameObject::Find("/Screen")->SetActive(false);
    EXPECT_EQ(calls.back(), "banner4.Destroy");
}

TEST_F(RecordedManager, AnIdInTheWrongFormIsOneLogLineAndThatAdIsLeftOut) {
    // Place is not used here because it puts in the manager without overrides, and this test needs
    // a changed id.
    auto b = std::make_unique<adtest::RecordedBackend>();
    backend = b.get();
    world.GetSystem<AdsServices>().Install(std::move(b));
    LogCapture cap;
    world.LoadSceneFromJson(
        "Ads", {{"objects", Json::array({ManagerEntry({{"AdmobInstID", "ca-app-pub-123/456"}})})}});
    Frames(1);
    manager = AdsManager::Instance().Get();
    // Three shows, to tell a report made once from one made at each attempt.
    for (int i = 0; i < 3; ++i) manager->ShowInterstitialAdAdmob();
    int lines = 0;
    for (const auto& l : cap.Lines())
        lines += l.find("AdmobInstID \"ca-app-pub-123/456\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
    for (const auto& call : backend->log.calls)
        EXPECT_EQ(call.find("CreateInterstitialAd"), std::string::npos) << call;
    // Each show must still reach Vendra Ads, so a bad AdMob id costs only the AdMob ad.
    EXPECT_EQ(
        std::count(backend->log.calls.begin(), backend->log.calls.end(), "vendra.Show(Interstitial_Android)"),
        3);
}

// --- over the local test network ---------------------------------------------------------

TestAdSettings QuickSettings() {
    // The waits in the tests below are built on these times. A load takes exactly 1 s as there is
    // no jitter, so start-up is over after about 1.5 s, within the 2 s that Place runs. An
    // interstitial of 2 s is over after 2.2 s, a rewarded video of 4 s after 4.2 s, and a skip,
    // possible from 1 s, after 1.5 s. A change here means going through those waits.
    TestAdSettings s;
    s.loadSeconds = 1;
    s.loadJitterSeconds = 0;
    s.initSeconds = 0.5;
    s.timeoutSeconds = 3;
    s.interstitialSeconds = 2;
    s.rewardedSeconds = 4;
    s.skipAfterSeconds = 1;
    s.vendraPlacements = {"Interstitial_Android", "Rewarded_Android", "Banner_Android"};
    s.vendraRewardedPlacements = {"Rewarded_Android"};
    return s;
}

struct LiveManager : gametest::GameWorld {
    TestAdNetwork* net = nullptr;
    AdsManager* manager = nullptr;
    // Read before the constructor's body sets the flag. The flag is shared by the whole process,
    // so the destructor puts the old value back for other tests.
    bool savedHeadless = Application::isHeadless;

    LiveManager() { Application::isHeadless = true; }
    ~LiveManager() override { Application::isHeadless = savedHeadless; }
    void Place() {
        auto n = std::make_unique<TestAdNetwork>(QuickSettings(), 3, "test");
        net = n.get();
        world.GetSystem<AdsServices>().Install(std::move(n));
        world.LoadSceneFromJson("Ads", {{"objects", Json::array({ManagerEntry()})}});
        RunReal(2);  // every start-up load has answered
        manager = AdsManager::Instance().Get();
        ASSERT_NE(manager, nullptr);
    }
    // This count is kept by the ads services, not by the manager, and rises even while no shop is
    // there to take the reward.
    int Granted() { return world.GetSystem<AdsServices>().rewardsGranted(); }
};

TEST_F(LiveManager, ConsecutiveInterstitialsAlternateAdMobThenVendraAdsWithAFreshAdMobRequest) {
    Place();
    // Holding the first ad keeps it alive, so its address cannot be used again and the later
    // comparison really tells the two ads apart.
    std::shared_ptr<InterstitialAd> first = manager->interstitialAd;
    ASSERT_TRUE(first && first->IsLoaded());
    manager->ShowInterstitialAdAdmob();
    ASSERT_TRUE(net->Showing());
    EXPECT_EQ(net->currentShow()->network, "AdMob");
    // The ad closes after 2 s. It is now used up, so the second show has to turn to Vendra Ads and
    // ask AdMob for a new interstitial.
    RunReal(2.2);
    ASSERT_FALSE(net->Showing());
    manager->ShowInterstitialAdAdmob();
    ASSERT_TRUE(net->Showing());
    EXPECT_EQ(net->currentShow()->network, "Vendra Ads");
    EXPECT_NE(manager->interstitialAd, first);
    // The new request has only just gone out. It takes 1 s, so it is done well within the 2.2 s
    // that run before the third show.
    EXPECT_NE(manager->interstitialAd->Describe().find("loading"), std::string::npos);
    RunReal(2.2);
    manager->ShowInterstitialAdAdmob();
    EXPECT_EQ(net->currentShow()->network, "AdMob") << "the fresh AdMob interstitial has loaded meanwhile";
}

TEST_F(LiveManager, OneRewardPerVideoWatchedToItsEndAndNoneForASkipOrARepeat) {
    Place();
    manager->ShowRewardedVendraAd();  // Vendra Ads, watched to its end
    RunReal(0.1);
    EXPECT_EQ(Granted(), 0) << "nothing is paid when the video starts";
    RunReal(4.2);
    EXPECT_EQ(Granted(), 1);
    // The video ended at about 4 s and its new load takes 1 s, while the clock here reaches 5.5 s.
    RunReal(1.2);  // the completed video was loaded again
    ASSERT_TRUE(world.GetSystem<AdsServices>().Vendra().IsReady("Rewarded_Android"));

    net->SetNextShow("Rewarded_Android", TestShowOutcome::Skip);
    manager->ShowRewardedVendraAd();
    RunReal(1.5);
    EXPECT_EQ(Granted(), 1) << "a skipped video pays nothing";
    // That this placement is not ready is also what sends the next rewarded show to AdMob.
    EXPECT_FALSE(world.GetSystem<AdsServices>().Vendra().IsReady("Rewarded_Android"));

    // A repeated completion report of the same video pays nothing either.
    manager->OnVendraAdsShowComplete("Rewarded_Android", VendraAdsShowCompletionState::COMPLETED);
    EXPECT_EQ(Granted(), 1);

    // Not ready any more: the AdMob rewarded ad instead, whose reward comes off the main loop.
    std::thread::id mainThread = std::this_thread::get_id(), closedOn;
    // `closedOn` starts as the id of no thread, so the comparison below fails both when the
    // listener is not called and when it runs on another thread.
    manager->OnAdClosedEvent.AddListener([&](const MessageArg&) { closedOn = std::this_thread::get_id(); });
    // A copy is held because the manager replaces its own rewarded ad after showing it, and the
    // repeated report below has to come from the ad that was shown.
    std::shared_ptr<RewardedAd> admobAd = manager->rewardedAd;
    manager->ShowRewardedVendraAd();
    EXPECT_EQ(net->currentShow()->network, "AdMob");
    RunReal(4.2);
    EXPECT_EQ(Granted(), 2);
    EXPECT_EQ(closedOn, mainThread) << "scene-wired listeners run on the main loop";
    LogCapture cap;
    admobAd->OnUserEarnedReward.Fire(Reward{"coins", 10});  // the SDK reporting it once more
    // A short run gives the main loop the chance to take up the report before the count is read.
    RunReal(0.1);
    EXPECT_EQ(Granted(), 2);
    EXPECT_TRUE(cap.Contains("repeated reward report"));
    EXPECT_EQ(manager->rewardsKept(), 2) << "no shop screen here: both rewards wait for one";
}

TEST_F(LiveManager, ARewardWithNoShopScreenIsKeptAndPaidOnceOneOpens) {
    Place();
    MakeGameManager(GAME_STATUS::SELECTION);
    manager->ShowRewardedVendraAd();
    RunReal(4.2);
    // The reward is granted but has nowhere to go, so the manager keeps it.
    EXPECT_EQ(manager->rewardsKept(), 1);

    GameObject* shopObject = GameObject::Create("Shop");
    RewardShop* shop = shopObject->AddComponent<RewardShop>();
    shop->Name = SCREEN_NAME::SELECTION_MENU;
    UIManager* ui = GameObject::Create("UI")->AddComponent<UIManager>();
    ui->UI_LIST = {shop};
    // Once the shop screen is up, the kept reward has to move over within these frames, with no
    // further ad shown: kept goes from 1 to 0 and handed over from 0 to 1.
    Frames(2);
    EXPECT_EQ(shop->paid, 1);
    EXPECT_EQ(manager->rewardsKept(), 0);
    EXPECT_EQ(manager->rewardsHandedOver(), 1);

    RunReal(1.2);  // the Vendra Ads video was loaded again after it completed
    manager->ShowRewardedVendraAd();
    RunReal(4.2);
    EXPECT_EQ(shop->paid, 2) << "with the shop open the reward is paid at once";
    EXPECT_EQ(Granted(), 2);
}

TEST_F(LiveManager, AnInterstitialPlacementStartingGrantsNothing) {
    Place();
    // The callbacks are called directly, with no ad showing. A reward needs both a rewarded
    // placement and the state COMPLETED: the first pair has the wrong placement, the second the
    // wrong state, and neither start pays anything.
    manager->OnVendraAdsShowStart("Interstitial_Android");
    manager->OnVendraAdsShowComplete("Interstitial_Android", VendraAdsShowCompletionState::COMPLETED);
    manager->OnVendraAdsShowStart("Rewarded_Android");
    manager->OnVendraAdsShowComplete("Rewarded_Android", VendraAdsShowCompletionState::UNKNOWN);
    EXPECT_EQ(Granted(), 0);
}

TEST_F(LiveManager, WithNoFillEveryOperationReportsAndThePlayGoesOn) {
    LogCapture cap;
    auto n = std::make_unique<TestAdNetwork>(QuickSettings(), 3, "test");
    net = n.get();
    // Set before the network is installed and the scene loads, so the start-up loads fail too.
    // Place gives no chance for this, so its steps are repeated here.
    net->SetFill(false);
    world.GetSystem<AdsServices>().Install(std::move(n));
    world.LoadSceneFromJson("Ads", {{"objects", Json::array({ManagerEntry()})}});
    RunReal(2);
    manager = AdsManager::Instance().Get();
    // Every operation has to be callable with nothing loaded on either network.
    for (const char* op :
         {"ShowInterstitialAdAdmob", "ShowAdVendraInst", "ShowRewardedVendraAd", "ShowRewardedAdAdmob",
          "RequestBannerAd", "RequestMediumBannerAd", "ShowBannerVendraAd", "OpenAdInspector"})
        ASSERT_TRUE(CallMethod(*manager, op)) << op;
    // Failures are answered after a delay, so the log is read only after this time has passed.
    RunReal(2);
    EXPECT_TRUE(
        cap.Contains("Error loading Ad Unit Interstitial_Android: NO_FILL - No fill for placement "
                     "Interstitial_Android"));
    EXPECT_TRUE(
        cap.Contains("Error showing Ad Unit Interstitial_Android: NOT_READY - Placement "
                     "Interstitial_Android is not ready"));
    EXPECT_TRUE(cap.Contains("Banner Error: No fill for placement Banner_Android"));
    // A banner that failed to load must not be left on the screen.
    EXPECT_TRUE(net->banners().empty());
    EXPECT_EQ(Granted(), 0);
}

}  // namespace
