/*
 * Wires AdMob ads to one scene component: each request operation creates or loads an ad,
 * subscribes to its callbacks and keeps it in a field that later show or destroy operations read.
 * Banners, interstitials and rewarded ads are created here and stored before loading begins, while
 * rewarded interstitials and app-open ads arrive through a load callback and are stored only after
 * a successful load. Callbacks hold a handle to the component and resolve it on the main loop, so
 * work for a component that has gone is dropped. Fields and event lists are therefore touched by
 * callbacks only on the main loop.
 */
#include "game/ads/google_ad_mob_controller.h"

#include <algorithm>
#include <cctype>

#include "platform/ads/ads_services.h"
#include "platform/ads/main_loop_executor.h"
#include "platform/core/log.h"

namespace {

engine::AdMobNetwork& AdMob() {
    return engine::AdsServices::Current().AdMob();
}

// An empty field is described as JSON null. A destroyed banner or interstitial is still described,
// because destroying it leaves its pointer set.
template <class Ad>
engine::Json Describe(const std::shared_ptr<Ad>& ad) {
    return ad ? engine::Json(ad->Describe()) : engine::Json(nullptr);
}

// Lower-case digits fail, so "33be..." is refused where "33BE..." passes. The unsigned char
// parameter matters: isdigit is undefined for negative values, which a plain char can hold.
bool IsTestDeviceId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

SAURHUNT_REFLECT(GoogleAdMobController) {
    t.Field("AdmobInstID", &GoogleAdMobController::AdmobInstID);
    t.Field("AdmobRewID", &GoogleAdMobController::AdmobRewID);
    t.Field("AdmobBannerID", &GoogleAdMobController::AdmobBannerID);
    t.Field("AdmobMediumBannerID", &GoogleAdMobController::AdmobMediumBannerID);
    t.Field("testDeviceId", &GoogleAdMobController::testDeviceId);
    t.Computed("appOpenAd", [](const GoogleAdMobController& c) { return Describe(c.appOpenAd); });
    t.Computed("bannerView", [](const GoogleAdMobController& c) { return Describe(c.bannerView); });
    t.Computed("bannerMediumView",
               [](const GoogleAdMobController& c) { return Describe(c.bannerMediumView); });
    t.Computed("interstitialAd", [](const GoogleAdMobController& c) { return Describe(c.interstitialAd); });
    t.Computed("rewardedAd", [](const GoogleAdMobController& c) { return Describe(c.rewardedAd); });
    t.Computed("rewardedInterstitialAd",
               [](const GoogleAdMobController& c) { return Describe(c.rewardedInterstitialAd); });
    t.Field("isShowingAppOpenAd", &GoogleAdMobController::isShowingAppOpenAd);
    t.Field("OnAdLoadedEvent", &GoogleAdMobController::OnAdLoadedEvent);
    t.Field("OnAdFailedToLoadEvent", &GoogleAdMobController::OnAdFailedToLoadEvent);
    t.Field("OnAdOpeningEvent", &GoogleAdMobController::OnAdOpeningEvent);
    t.Field("OnAdFailedToShowEvent", &GoogleAdMobController::OnAdFailedToShowEvent);
    t.Field("OnAdClosedEvent", &GoogleAdMobController::OnAdClosedEvent);
    t.Method("RequestBannerAd", &GoogleAdMobController::RequestBannerAd);
    t.Method("RequestMediumBannerAd", &GoogleAdMobController::RequestMediumBannerAd);
    t.Method("DestroyBannerAd", &GoogleAdMobController::DestroyBannerAd);
    t.Method("DestroyMediumBannerAd", &GoogleAdMobController::DestroyMediumBannerAd);
    t.Method("RequestAndLoadInterstitialAd", &GoogleAdMobController::RequestAndLoadInterstitialAd);
    t.Method("ShowInterstitialAd", &GoogleAdMobController::ShowInterstitialAd);
    t.Method("DestroyInterstitialAd", &GoogleAdMobController::DestroyInterstitialAd);
    t.Method("RequestAndLoadRewardedAd", &GoogleAdMobController::RequestAndLoadRewardedAd);
    t.Method("ShowRewardedAd", &GoogleAdMobController::ShowRewardedAd);
    t.Method("RequestAndLoadRewardedInterstitialAd",
             &GoogleAdMobController::RequestAndLoadRewardedInterstitialAd);
    t.Method("ShowRewardedInterstitialAd", &GoogleAdMobController::ShowRewardedInterstitialAd);
    t.Method("RequestAndLoadAppOpenAd", &GoogleAdMobController::RequestAndLoadAppOpenAd);
    t.Method("ShowAppOpenAd", &GoogleAdMobController::ShowAppOpenAd);
    t.Method("OpenAdInspector", &GoogleAdMobController::OpenAdInspector);
    // The cast picks the overload without arguments; the bare name would be ambiguous between the
    // two RewardPlayer forms.
    t.Method("RewardPlayer",
             static_cast<void (GoogleAdMobController::*)()>(&GoogleAdMobController::RewardPlayer));
}

// The returned function captures a handle, not `this`, so an ad may hold it longer than the
// component lives. The handle is resolved inside the queued work rather than when the callback
// arrives, which also covers a component destroyed between the two.
std::function<void(std::function<void(GoogleAdMobController&)>)> GoogleAdMobController::Forwarder() {
    engine::Handle<GoogleAdMobController> self(this);
    return [self](std::function<void(GoogleAdMobController&)> work) {
        engine::MainLoopExecutor::ExecuteInUpdate([self, work] {
            if (GoogleAdMobController* c = self.Get()) work(*c);
        });
    };
}

// The remembered key joins field and id, so a repeated request with the same bad id stays quiet,
// while a different bad id in that field, or the same one in another field, is logged again.
bool GoogleAdMobController::CheckUnitId(const char* field, const std::string& id) {
    if (engine::IsAdMobUnitId(id)) return true;
    std::string key = std::string(field) + "=" + id;
    if (std::find(badIds_.begin(), badIds_.end(), key) == badIds_.end()) {
        badIds_.push_back(key);
        engine::Log(
            std::string("GoogleAdMobController: ") + field + " \"" + id +
            "\" is not an AdMob ad unit id (ca-app-pub-<16 digits>/<10 digits); playing on without that ad");
    }
    return false;
}

void GoogleAdMobController::Start() {
    AdMob().SetiOSAppPauseOnBackground(true);
    engine::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = engine::TagForChildDirectedTreatment::Unspecified;
    configuration.testDeviceIds = {"SIMULATOR"};
    // A malformed or empty id is logged and skipped, which leaves "SIMULATOR" as the only test
    // device; start-up carries on either way.
    if (IsTestDeviceId(testDeviceId))
        configuration.testDeviceIds.push_back(testDeviceId);
    else
        engine::Log("GoogleAdMobController: testDeviceId \"" + testDeviceId +
                    "\" is not 32 upper-case hexadecimal digits; left out of the test devices");
    // The configuration goes in before Initialize, so it is already set when AdMob starts up.
    AdMob().SetRequestConfiguration(configuration);
    // The completion callback queues empty work: nothing in this component waits for
    // initialisation to finish.
    AdMob().Initialize([] { engine::MainLoopExecutor::ExecuteInUpdate([] {}); });
}

// Acts only on resume. With no app-open ad stored, ShowAppOpenAd returns at once, so a resume
// before any load has no effect.
void GoogleAdMobController::OnApplicationPause(bool paused) {
    if (!paused) ShowAppOpenAd();
}

engine::AdRequest GoogleAdMobController::CreateAdRequest() const {
    engine::AdRequest request;
    request.keywords = {"vendra-admob-sample"};
    return request;
}

// Works for any ad type that has these four events. Failure to show is not among them, so
// RequestAndLoadRewardedAd subscribes to that itself.
template <class Ad>
void GoogleAdMobController::SubscribeLoadOpenClose(Ad& ad) {
    engine::Handle<GoogleAdMobController> self(this);
    // Takes a pointer to a member rather than a reference to the event, so the list is looked up
    // on the live component when the queued work runs.
    auto fire = [self](engine::Event GoogleAdMobController::*list) {
        engine::MainLoopExecutor::ExecuteInUpdate([self, list] {
            if (GoogleAdMobController* c = self.Get()) (c->*list).Invoke();
        });
    };
    ad.OnAdLoaded.Subscribe([fire] { fire(&GoogleAdMobController::OnAdLoadedEvent); });
    ad.OnAdFailedToLoad.Subscribe(
        [fire](const engine::AdError&) { fire(&GoogleAdMobController::OnAdFailedToLoadEvent); });
    ad.OnAdOpening.Subscribe([fire] { fire(&GoogleAdMobController::OnAdOpeningEvent); });
    ad.OnAdClosed.Subscribe([fire] { fire(&GoogleAdMobController::OnAdClosedEvent); });
}

// --- Banners, interstitial, rewarded -------------------------------------------------------

void GoogleAdMobController::RequestBannerAd() {
    // The old banner comes down before the id check, so a request with a bad id still removes it
    // and puts nothing in its place.
    if (bannerView) bannerView->Destroy();
    if (!CheckUnitId("AdmobBannerID", AdmobBannerID)) return;
    bannerView =
        AdMob().CreateBannerView(AdmobBannerID, engine::AdSize::SmartBanner(), engine::AdPosition::TopRight);
    // Subscribing comes before LoadAd so that no load result can arrive unheard.
    SubscribeLoadOpenClose(*bannerView);
    bannerView->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::RequestMediumBannerAd() {
    if (bannerMediumView) bannerMediumView->Destroy();
    if (!CheckUnitId("AdmobMediumBannerID", AdmobMediumBannerID)) return;
    bannerMediumView = AdMob().CreateBannerView(AdmobMediumBannerID, engine::AdSize::MediumRectangle(),
                                                engine::AdPosition::BottomLeft);
    SubscribeLoadOpenClose(*bannerMediumView);
    bannerMediumView->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

void GoogleAdMobController::DestroyMediumBannerAd() {
    if (bannerMediumView) bannerMediumView->Destroy();
}

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
    if (!CheckUnitId("AdmobInstID", AdmobInstID)) return;
    interstitialAd = AdMob().CreateInterstitialAd(AdmobInstID);
    SubscribeLoadOpenClose(*interstitialAd);
    interstitialAd->LoadAd(CreateAdRequest());
}

// Shows the interstitial loaded earlier; without one it starts loading the next.
void GoogleAdMobController::ShowInterstitialAd() {
    // A non-null pointer is not enough: the field is filled when loading starts, so IsLoaded
    // decides. After the fallback request nothing shows by itself; a later call must do it.
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();
        return;
    }
    RequestAndLoadInterstitialAd();
}

void GoogleAdMobController::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    // Unlike the banner and interstitial requests, a bad id here leaves the previous rewarded ad
    // untouched and still showable.
    if (!CheckUnitId("AdmobRewID", AdmobRewID)) return;
    rewardedAd = AdMob().CreateRewardedAd(AdmobRewID);
    SubscribeLoadOpenClose(*rewardedAd);
    engine::Handle<GoogleAdMobController> self(this);
    rewardedAd->OnAdFailedToShow.Subscribe([self](const engine::AdError&) {
        engine::MainLoopExecutor::ExecuteInUpdate([self] {
            if (GoogleAdMobController* c = self.Get()) c->OnAdFailedToShowEvent.Invoke();
        });
    });
    // A raw pointer, because a shared one captured in the ad's own callback would make the ad keep
    // itself alive. It is only passed along; RewardPlayer never reads through it.
    const engine::RewardedAd* sender = rewardedAd.get();
    rewardedAd->OnUserEarnedReward.Subscribe([self, sender](const engine::Reward& reward) {
        // The reward is captured by value, since the callback's reference may be gone by the time
        // the queued work runs.
        engine::MainLoopExecutor::ExecuteInUpdate([self, sender, reward] {
            if (GoogleAdMobController* c = self.Get()) c->RewardPlayer(sender, reward);
        });
    });
    rewardedAd->LoadAd(CreateAdRequest());
}

// Shows the rewarded ad loaded earlier; without one it starts loading the next.
void GoogleAdMobController::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return;
    }
    RequestAndLoadRewardedAd();
}

// This component pays nothing: its rewarded ads are for scene buttons of their own.
void GoogleAdMobController::RewardPlayer() {}
void GoogleAdMobController::RewardPlayer(const engine::RewardedAd*, const engine::Reward&) {
    RewardPlayer();
}

// --- Rewarded interstitial and app-open ad ---------------------------------------------------

void GoogleAdMobController::RequestAndLoadRewardedInterstitialAd() {
    auto forward = Forwarder();
    AdMob().LoadRewardedInterstitialAd(
        kRewardedInterstitialUnit, CreateAdRequest(),
        [forward](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
            // A failed load changes nothing: an ad stored earlier stays in the field.
            if (error || !ad) return;
            // The queued work holds the shared pointer, which keeps the new ad alive until the
            // field takes it over.
            forward([ad, forward](GoogleAdMobController& c) {
                c.rewardedInterstitialAd = ad;
                ad->OnAdFullScreenContentOpened.Subscribe(
                    [forward] { forward([](GoogleAdMobController&) {}); });
                // Emptying the field makes each ad good for one showing. It happens in queued
                // work, so the field's reference is not dropped in the middle of the ad's own
                // callback.
                ad->OnAdFullScreenContentClosed.Subscribe([forward] {
                    forward([](GoogleAdMobController& c2) { c2.rewardedInterstitialAd.reset(); });
                });
                ad->OnAdFullScreenContentFailed.Subscribe([forward](const engine::AdError&) {
                    forward([](GoogleAdMobController& c2) { c2.rewardedInterstitialAd.reset(); });
                });
            });
        });
}

// The earned reward is ignored. With no ad stored this does nothing and, unlike
// ShowInterstitialAd, starts no load.
void GoogleAdMobController::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd) rewardedInterstitialAd->Show([](const engine::Reward&) {});
}

// An earlier app-open ad in the field is replaced without being destroyed.
void GoogleAdMobController::RequestAndLoadAppOpenAd() {
    auto forward = Forwarder();
    AdMob().LoadAppOpenAd(kAppOpenUnit, engine::ScreenOrientation::Portrait, CreateAdRequest(),
                          [forward](std::shared_ptr<engine::AppOpenAd> ad, const engine::AdError* error) {
                              if (error || !ad) return;
                              forward([ad](GoogleAdMobController& c) { c.appOpenAd = ad; });
                          });
}

void GoogleAdMobController::ShowAppOpenAd() {
    // Closing the ad can itself resume the app and lead back here; the flag stops a second show
    // while the first is still up.
    if (isShowingAppOpenAd || !appOpenAd) return;
    auto forward = Forwarder();
    // The null check covers a field already emptied by the time this queued work runs. After a
    // discard, the next show needs a new RequestAndLoadAppOpenAd.
    auto discard = [](GoogleAdMobController& c) {
        if (!c.appOpenAd) return;
        c.appOpenAd->Destroy();
        c.appOpenAd.reset();
    };
    appOpenAd->OnAdFullScreenContentClosed.Subscribe([forward, discard] {
        forward([discard](GoogleAdMobController& c) {
            c.isShowingAppOpenAd = false;
            engine::Log("AppOpenAd dismissed.");
            discard(c);
        });
    });
    // A failed show is cleaned up like a closed one, so the flag cannot block later ads and the
    // failed ad is not tried again.
    appOpenAd->OnAdFullScreenContentFailed.Subscribe([forward, discard](const engine::AdError&) {
        forward([discard](GoogleAdMobController& c) {
            c.isShowingAppOpenAd = false;
            discard(c);
        });
    });
    // Queued work keeps callback order, so the flag raised here is lowered by the close that
    // follows, not the other way round.
    appOpenAd->OnAdFullScreenContentOpened.Subscribe([forward] {
        forward([](GoogleAdMobController& c) {
            c.isShowingAppOpenAd = true;
            engine::Log("AppOpenAd presented.");
        });
    });
    appOpenAd->OnAdImpressionRecorded.Subscribe([forward] {
        forward([](GoogleAdMobController&) { engine::Log("AppOpenAd recorded an impression."); });
    });
    // Show comes last so that every subscription is in place before the ad can report anything.
    appOpenAd->Show();
}

void GoogleAdMobController::OpenAdInspector() {
    // The inspector's outcome, including any error, is dropped.
    AdMob().OpenAdInspector([](const engine::AdError*) { engine::MainLoopExecutor::ExecuteInUpdate([] {}); });
}
