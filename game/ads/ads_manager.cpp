/*
 * Plays ads from two networks, AdMob and Vendra, and turns a watched rewarded video into a
 * continue or a shop reward. Start sets up both networks and asks for ads ahead; the methods that
 * show full-screen ads try one network and fall back to the other. AdMob handlers queue their work
 * through MainLoopExecutor, while Vendra reports through the listener methods of this object. Both
 * paths meet in RewardPlayer, which settles a waiting continue first, then tries the shop screen,
 * and otherwise counts the reward in rewardsKept_ for Update to pay.
 */
#include "game/ads/ads_manager.h"

#include "game/core/game_manager.h"
#include "game/ui/ui_manager.h"
#include "platform/ads/ads_services.h"
#include "platform/ads/main_loop_executor.h"
#include "platform/core/log.h"

SAURHUNT_ENUM(engine::BannerPosition, {"TOP_LEFT", engine::BannerPosition::TOP_LEFT},
              {"TOP_CENTER", engine::BannerPosition::TOP_CENTER},
              {"TOP_RIGHT", engine::BannerPosition::TOP_RIGHT},
              {"BOTTOM_LEFT", engine::BannerPosition::BOTTOM_LEFT},
              {"BOTTOM_CENTER", engine::BannerPosition::BOTTOM_CENTER},
              {"BOTTOM_RIGHT", engine::BannerPosition::BOTTOM_RIGHT},
              {"CENTER", engine::BannerPosition::CENTER})

namespace {

// A slot with no ad yet gives JSON null. A destroyed banner or interstitial is still described,
// because its field keeps the object.
template <class Ad>
engine::Json Describe(const std::shared_ptr<Ad>& ad) {
    return ad ? engine::Json(ad->Describe()) : engine::Json(nullptr);
}

engine::AdMobNetwork& AdMob() {
    return engine::AdsServices::Current().AdMob();
}
engine::VendraAdsNetwork& Vendra() {
    return engine::AdsServices::Current().Vendra();
}

// The shop screen of the current scene that can take a reward, or none.
engine::Component* ShopScreen() {
    // Gives null when there is no UI manager, no selection menu, or a menu whose type has no
    // method of this name. The method is found by name through reflection, so renaming it in the
    // menu's registration would make every reward wait instead of being paid.
    UIManager* ui = GameManager::UI.Get();
    engine::Component* shop = ui ? ui->GetUI(SCREEN_NAME::SELECTION_MENU) : nullptr;
    return shop && shop->Type().FindMethod("OnRewardedVideoCompletedShop") ? shop : nullptr;
}

}  // namespace

SAURHUNT_REFLECT(AdsManager) {
    t.Field("_androidGameId", &AdsManager::_androidGameId);
    t.Field("_testMode", &AdsManager::_testMode);
    t.Field("_enablePerPlacementMode", &AdsManager::_enablePerPlacementMode);
    t.Field("_VendraInstId", &AdsManager::_VendraInstId);
    t.Field("_VendraRewardedId", &AdsManager::_VendraRewardedId);
    t.Field("_bannerPosition", &AdsManager::_bannerPosition);
    t.Field("_VendraBannerID", &AdsManager::_VendraBannerID);
    t.Field("AdmobInstID", &AdsManager::AdmobInstID);
    t.Field("AdmobRewID", &AdsManager::AdmobRewID);
    t.Field("AdmobBannerID", &AdsManager::AdmobBannerID);
    t.Field("AdmobMediumBannerID", &AdsManager::AdmobMediumBannerID);
    // The four ad slots are exposed as computed descriptions, not as fields, because they hold
    // shared pointers to network objects.
    t.Computed("bannerView", [](const AdsManager& m) { return Describe(m.bannerView); });
    t.Computed("bannerMediumView", [](const AdsManager& m) { return Describe(m.bannerMediumView); });
    t.Computed("interstitialAd", [](const AdsManager& m) { return Describe(m.interstitialAd); });
    t.Computed("rewardedAd", [](const AdsManager& m) { return Describe(m.rewardedAd); });
    t.Field("OnAdLoadedEvent", &AdsManager::OnAdLoadedEvent);
    t.Field("OnAdFailedToLoadEvent", &AdsManager::OnAdFailedToLoadEvent);
    t.Field("OnAdOpeningEvent", &AdsManager::OnAdOpeningEvent);
    t.Field("OnAdFailedToShowEvent", &AdsManager::OnAdFailedToShowEvent);
    t.Field("OnAdClosedEvent", &AdsManager::OnAdClosedEvent);
    t.Computed("rewardsHandedOver", [](const AdsManager& m) { return m.rewardsHandedOver(); });
    t.Computed("rewardsKept", [](const AdsManager& m) { return m.rewardsKept(); });
    t.Static("m_instance", &AdsManager::m_instance);
    t.Method("RequestBannerAd", &AdsManager::RequestBannerAd);
    t.Method("RequestMediumBannerAd", &AdsManager::RequestMediumBannerAd);
    t.Method("DestroyBannerAd", &AdsManager::DestroyBannerAd);
    t.Method("DestroyMediumBannerAd", &AdsManager::DestroyMediumBannerAd);
    t.Method("RequestAndLoadInterstitialAd", &AdsManager::RequestAndLoadInterstitialAd);
    t.Method("ShowInterstitialAdAdmob", &AdsManager::ShowInterstitialAdAdmob);
    t.Method("DestroyInterstitialAd", &AdsManager::DestroyInterstitialAd);
    t.Method("RequestAndLoadRewardedAd", &AdsManager::RequestAndLoadRewardedAd);
    t.Method("ShowRewardedAdAdmob", &AdsManager::ShowRewardedAdAdmob);
    t.Method("OpenAdInspector", &AdsManager::OpenAdInspector);
    t.Method("InitializeAds", &AdsManager::InitializeAds);
    t.Method("LoadAdVendraInst", &AdsManager::LoadAdVendraInst);
    t.Method("ShowAdVendraInst", &AdsManager::ShowAdVendraInst);
    t.Method("LoadAdVendraRewarded", &AdsManager::LoadAdVendraRewarded);
    t.Method("ShowRewardedVendraAd", &AdsManager::ShowRewardedVendraAd);
    t.Method("LoadBannerVendra", &AdsManager::LoadBannerVendra);
    t.Method("ShowBannerVendraAd", &AdsManager::ShowBannerVendraAd);
    t.Method("HideBannerVendraAd", &AdsManager::HideBannerVendraAd);
    // The cast picks the overload without arguments; the bare name would be ambiguous between the
    // two.
    t.Method("RewardPlayer", static_cast<void (AdsManager::*)()>(&AdsManager::RewardPlayer));
}

void AdsManager::Awake() {
    Singleton<AdsManager>::Awake();
}

// --- Start-up ----------------------------------------------------------------------------

void AdsManager::Start() {
    // Only the singleton's own instance starts the networks, and only once, so a second manager in
    // a scene neither initialises them again nor loads a second set of ads.
    if (startedUp_ || m_instance.Get() != this) return;
    startedUp_ = true;
    // The results are ignored here: the checks only put a bad id in the log at start-up. Each
    // AdMob request checks its id again before it creates an ad.
    CheckUnitId("AdmobInstID", AdmobInstID);
    CheckUnitId("AdmobRewID", AdmobRewID);
    CheckUnitId("AdmobBannerID", AdmobBannerID);
    CheckUnitId("AdmobMediumBannerID", AdmobMediumBannerID);

    InitializeAds();
    Vendra().SetBannerPosition(_bannerPosition);
    // The configuration is handed over before Initialize and before the first AdMob request, so
    // the requests below are made with it in place.
    engine::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = engine::TagForChildDirectedTreatment::Unspecified;
    configuration.testDeviceIds = {"SIMULATOR"};
    AdMob().SetRequestConfiguration(configuration);
    // Nothing waits for the initialisation; its callback only queues an empty step.
    AdMob().Initialize([] { engine::MainLoopExecutor::ExecuteInUpdate([] {}); });
    // Both interstitials, both rewarded videos and the Vendra banner are asked for ahead of need.
    // The two AdMob banners load only when their own Request methods are called.
    LoadAdVendraInst();
    LoadAdVendraRewarded();
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
    LoadBannerVendra();
}

// Tells whether the id has AdMob's form, and logs each pair of field and bad id once. With
// AdmobRewID set to "abc", the key "AdmobRewID=abc" is stored at start-up, so later rewarded
// requests return false without logging again; changing the id to another bad value logs one new
// line.
bool AdsManager::CheckUnitId(const char* field, const std::string& id) {
    if (engine::IsAdMobUnitId(id)) return true;
    std::string key = std::string(field) + "=" + id;
    if (std::find(badIds_.begin(), badIds_.end(), key) == badIds_.end()) {
        badIds_.push_back(key);
        engine::Log(
            std::string("AdsManager: ") + field + " \"" + id +
            "\" is not an AdMob ad unit id (ca-app-pub-<16 digits>/<10 digits); playing on without that ad");
    }
    return false;
}

// The world and its ad services may already be gone during teardown, so they are looked up in a
// way that can give null. The manager passed itself to Vendra as a raw listener, which would
// dangle if it were not withdrawn. The casts are needed because it is registered under three
// separate listener bases. AdMob callbacks need no such step, as they hold a Handle.
void AdsManager::OnDestroy() {
    engine::World* world = engine::World::CurrentOrNull();
    engine::AdsServices* ads = world ? world->FindSystem<engine::AdsServices>() : nullptr;
    if (!ads) return;
    engine::VendraAdsNetwork& vendra = ads->Vendra();
    vendra.ForgetListener(static_cast<engine::VendraAdsInitializationListener*>(this));
    vendra.ForgetListener(static_cast<engine::VendraAdsLoadListener*>(this));
    vendra.ForgetListener(static_cast<engine::VendraAdsShowListener*>(this));
}

// A reward that came while no shop screen was open is paid once one is.
void AdsManager::Update() {
    // The shop screen is looked up again for each kept reward, since paying one runs game code
    // that could change the screen. With two rewards kept and the shop open throughout, both are
    // paid in the same frame.
    while (rewardsKept_ > 0 && ShopScreen()) {
        --rewardsKept_;
        HandOverReward();
    }
}

void AdsManager::OnMainLoop(std::function<void(AdsManager&)> work) {
    engine::Handle<AdsManager> self(this);
    engine::MainLoopExecutor::ExecuteInUpdate([self, work] {
        if (AdsManager* m = self.Get()) work(*m);
    });
}

// --- AdMob -------------------------------------------------------------------------------
// AdMob may call these handlers on its own thread: each one only queues its work.

engine::AdRequest AdsManager::CreateAdRequest() const {
    engine::AdRequest request;
    request.keywords = {"vendra-admob-sample"};
    return request;
}

// Forwards a banner's events to the manager's own event lists. The lambda carries a pointer to the
// member, not a reference to the event, and finds the manager through a Handle when the queued
// step runs, so a step that outlives the manager does nothing. Both banners, the interstitial and
// the rewarded ad feed the same lists, so a listener cannot tell which ad fired.
void AdsManager::SubscribeBanner(engine::BannerView& view) {
    engine::Handle<AdsManager> self(this);
    auto fire = [self](engine::Event AdsManager::*list) {
        engine::MainLoopExecutor::ExecuteInUpdate([self, list] {
            if (AdsManager* m = self.Get()) (m->*list).Invoke();
        });
    };
    view.OnAdLoaded.Subscribe([fire] { fire(&AdsManager::OnAdLoadedEvent); });
    view.OnAdFailedToLoad.Subscribe(
        [fire](const engine::AdError&) { fire(&AdsManager::OnAdFailedToLoadEvent); });
    view.OnAdOpening.Subscribe([fire] { fire(&AdsManager::OnAdOpeningEvent); });
    view.OnAdClosed.Subscribe([fire] { fire(&AdsManager::OnAdClosedEvent); });
}

// Replaces the current banner. The old view is destroyed before the id is checked, so a bad id
// still takes the old banner away and creates no new one.
void AdsManager::RequestBannerAd() {
    if (bannerView) bannerView->Destroy();
    if (!CheckUnitId("AdmobBannerID", AdmobBannerID)) return;
    bannerView =
        AdMob().CreateBannerView(AdmobBannerID, engine::AdSize::Banner(), engine::AdPosition::TopRight);
    // Subscribed before the load starts, so that a load which finishes or fails at once is still
    // reported. The other ad requests keep the same order.
    SubscribeBanner(*bannerView);
    bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::RequestMediumBannerAd() {
    if (bannerMediumView) bannerMediumView->Destroy();
    if (!CheckUnitId("AdmobMediumBannerID", AdmobMediumBannerID)) return;
    bannerMediumView = AdMob().CreateBannerView(AdmobMediumBannerID, engine::AdSize::MediumRectangle(),
                                                engine::AdPosition::BottomLeft);
    SubscribeBanner(*bannerMediumView);
    bannerMediumView->LoadAd(CreateAdRequest());
}

// The field keeps the destroyed view: a later destroy addresses it again (harmless), a
// later request replaces it.
void AdsManager::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

void AdsManager::DestroyMediumBannerAd() {
    if (bannerMediumView) bannerMediumView->Destroy();
}

void AdsManager::SubscribeFullScreen(engine::InterstitialAd& ad) {
    engine::Handle<AdsManager> self(this);
    auto fire = [self](engine::Event AdsManager::*list) {
        engine::MainLoopExecutor::ExecuteInUpdate([self, list] {
            if (AdsManager* m = self.Get()) (m->*list).Invoke();
        });
    };
    ad.OnAdLoaded.Subscribe([fire] { fire(&AdsManager::OnAdLoadedEvent); });
    ad.OnAdFailedToLoad.Subscribe(
        [fire](const engine::AdError&) { fire(&AdsManager::OnAdFailedToLoadEvent); });
    ad.OnAdOpening.Subscribe([fire] { fire(&AdsManager::OnAdOpeningEvent); });
    ad.OnAdClosed.Subscribe([fire] { fire(&AdsManager::OnAdClosedEvent); });
}

// As with the banners, the earlier ad is destroyed first, even when the id then turns out to be
// bad.
void AdsManager::RequestAndLoadInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
    if (!CheckUnitId("AdmobInstID", AdmobInstID)) return;
    interstitialAd = AdMob().CreateInterstitialAd(AdmobInstID);
    SubscribeFullScreen(*interstitialAd);
    interstitialAd->LoadAd(CreateAdRequest());
}

void AdsManager::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

// An earlier rewarded ad is dropped without being destroyed. Each rewarded ad shows once,
// so it pays at most once: a repeated earned-reward report of the same ad pays nothing.
void AdsManager::RequestAndLoadRewardedAd() {
    // Checked before anything is replaced: with a bad id the current rewardedAd stays as it was.
    if (!CheckUnitId("AdmobRewID", AdmobRewID)) return;
    rewardedAd = AdMob().CreateRewardedAd(AdmobRewID);
    engine::Handle<AdsManager> self(this);
    auto fire = [self](engine::Event AdsManager::*list) {
        engine::MainLoopExecutor::ExecuteInUpdate([self, list] {
            if (AdsManager* m = self.Get()) (m->*list).Invoke();
        });
    };
    engine::RewardedAd& ad = *rewardedAd;
    ad.OnAdLoaded.Subscribe([fire] { fire(&AdsManager::OnAdLoadedEvent); });
    ad.OnAdFailedToLoad.Subscribe(
        [fire](const engine::AdError&) { fire(&AdsManager::OnAdFailedToLoadEvent); });
    ad.OnAdOpening.Subscribe([fire] { fire(&AdsManager::OnAdOpeningEvent); });
    // A continue's video that failed, or closed before it paid, ends without one.
    auto endContinue = [self](ContinueVideo end) {
        engine::MainLoopExecutor::ExecuteInUpdate([self, end] {
            if (AdsManager* m = self.Get()) m->EndContinueVideo(end);
        });
    };
    ad.OnAdFailedToShow.Subscribe([fire, endContinue](const engine::AdError&) {
        fire(&AdsManager::OnAdFailedToShowEvent);
        endContinue(ContinueVideo::Failed);
    });
    ad.OnAdClosed.Subscribe([fire, endContinue] {
        fire(&AdsManager::OnAdClosedEvent);
        endContinue(ContinueVideo::Skipped);
    });
    // One flag per ad, shared by the handler and every step it queues, so all reports of this ad
    // see the same value. A newly requested ad gets its own flag, and a late report of the earlier
    // one cannot use it up.
    auto paid = std::make_shared<bool>(false);
    // Only passed along as an identity and never dereferenced, so it does no harm if the ad is
    // gone when the queued step runs.
    const engine::RewardedAd* sender = &ad;
    ad.OnUserEarnedReward.Subscribe([self, paid, sender](const engine::Reward& reward) {
        engine::MainLoopExecutor::ExecuteInUpdate([self, paid, sender, reward] {
            AdsManager* m = self.Get();
            if (!m) return;
            // The flag is read and set only inside queued steps, not in the handler that AdMob may
            // call on its own thread, so it needs no lock.
            if (*paid) {
                engine::Log("AdsManager: repeated reward report for one rewarded video ignored");
                return;
            }
            *paid = true;
            m->RewardPlayer(sender, reward);
        });
    });
    ad.LoadAd(CreateAdRequest());
}

// Prefers a loaded AdMob ad and falls back to Vendra, then requests a new AdMob ad for the next
// time. The Vendra placement is shown without asking whether it is ready; a failure reported for
// it is only logged.
void AdsManager::ShowInterstitialAdAdmob() {
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();
        return;
    }
    Vendra().Show(_VendraInstId, this);
    RequestAndLoadInterstitialAd();
}

// Here the existence of the AdMob ad decides, not whether it has loaded. The Vendra branch is
// therefore reached only while no rewarded ad has been created, for example when AdmobRewID is
// bad.
void AdsManager::ShowRewardedAdAdmob() {
    if (rewardedAd) {
        rewardedAd->Show();
        return;
    }
    if (Vendra().IsReady(_VendraRewardedId)) Vendra().Show(_VendraRewardedId, this);
    LoadAdVendraRewarded();
    RequestAndLoadRewardedAd();
}

void AdsManager::OpenAdInspector() {
    AdMob().OpenAdInspector([](const engine::AdError* error) {
        std::string message = error ? error->message : "";
        (void)message;
        engine::MainLoopExecutor::ExecuteInUpdate([] {});
    });
}

// --- Vendra Ads --------------------------------------------------------------------------

void AdsManager::InitializeAds() {
    // Passing this as the listener brings the outcome to OnInitializationComplete or
    // OnInitializationFailed, which only log it.
    Vendra().Initialize(_androidGameId, _testMode, _enablePerPlacementMode, this);
}

void AdsManager::LoadAdVendraInst() {
    Vendra().Load(_VendraInstId, this);
}

// The mirror of ShowInterstitialAdAdmob: Vendra first, then a loaded AdMob interstitial. Falling
// through asks Vendra for a new ad whether or not AdMob had one to show.
void AdsManager::ShowAdVendraInst() {
    if (Vendra().IsReady(_VendraInstId)) {
        Vendra().Show(_VendraInstId, this);
        return;
    }
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
    LoadAdVendraInst();
}

void AdsManager::LoadAdVendraRewarded() {
    engine::Log("Loading Ad: " + _VendraRewardedId);
    Vendra().Load(_VendraRewardedId, this);
}

// Tries Vendra first and AdMob second. When Vendra is not ready, both networks are asked for a new
// rewarded video, and the AdMob request puts a new object into rewardedAd straight after the show
// call.
void AdsManager::ShowRewardedVendraAd() {
    if (Vendra().IsReady(_VendraRewardedId)) {
        Vendra().Show(_VendraRewardedId, this);
        return;
    }
    if (rewardedAd) rewardedAd->Show();
    LoadAdVendraRewarded();
    RequestAndLoadRewardedAd();
}

// Shows a rewarded video whose outcome goes to `done` instead of the shop. At most one continue
// waits at a time: a call made while another is pending returns at once and its `done` is never
// called. With no video ready on either network, new loads are started and `done` gets NoVideo
// before this method returns.
void AdsManager::ShowRewardedVideoForContinue(std::function<void(ContinueVideo)> done) {
    if (continueVideo_) return;
    if (Vendra().IsReady(_VendraRewardedId)) {
        // Stored before Show, so that a result reported from inside that call already finds the
        // callback.
        continueVideo_ = std::move(done);
        Vendra().Show(_VendraRewardedId, this);
        return;
    }
    if (rewardedAd && rewardedAd->IsLoaded()) {
        continueVideo_ = std::move(done);
        rewardedAd->Show();
        return;
    }
    LoadAdVendraRewarded();
    RequestAndLoadRewardedAd();
    done(ContinueVideo::NoVideo);
}

// Ends the waiting continue with the first outcome to arrive; later ones find no callback and are
// ignored.
void AdsManager::EndContinueVideo(ContinueVideo end) {
    if (!continueVideo_) return;
    // The callback is moved out and the field emptied before it runs, so `done` may itself ask for
    // another continue video without being turned away as pending. The explicit null is needed
    // because a moved-from std::function is left in an unspecified state.
    std::function<void(ContinueVideo)> done = std::move(continueVideo_);
    continueVideo_ = nullptr;
    done(end);
}

// Uses the same two readiness tests as ShowRewardedVideoForContinue, so a true answer means that
// call would find a video at that moment. Change the two together.
bool AdsManager::RewardedVideoReady() {
    if (!engine::AdsServices::adsOn) return false;
    return Vendra().IsReady(_VendraRewardedId) || (rewardedAd && rewardedAd->IsLoaded());
}

void AdsManager::LoadBannerVendra() {
    // Banner callbacks hold a Handle too, so one that arrives after the manager is destroyed does
    // nothing. Unlike the AdMob handlers they call the manager directly, without queueing.
    engine::Handle<AdsManager> self(this);
    engine::BannerLoadOptions options;
    options.loadCallback = [self] {
        if (AdsManager* m = self.Get()) m->OnBannerLoaded();
    };
    options.errorCallback = [self](const std::string& message) {
        if (AdsManager* m = self.Get()) m->OnBannerError(message);
    };
    Vendra().LoadBanner(_VendraBannerID, std::move(options));
}

void AdsManager::ShowBannerVendraAd() {
    // Every show first asks for a load, even though Start has already requested this banner.
    LoadBannerVendra();
    engine::Handle<AdsManager> self(this);
    engine::BannerOptions options;
    options.clickCallback = [self] {
        if (AdsManager* m = self.Get()) m->OnBannerClicked();
    };
    options.hideCallback = [self] {
        if (AdsManager* m = self.Get()) m->OnBannerHidden();
    };
    options.showCallback = [self] {
        if (AdsManager* m = self.Get()) m->OnBannerShown();
    };
    Vendra().ShowBanner(_VendraBannerID, std::move(options));
}

void AdsManager::HideBannerVendraAd() {
    Vendra().HideBanner(false);
}

void AdsManager::OnInitializationComplete() {
    engine::Log("Vendra Ads initialization complete.");
}

void AdsManager::OnInitializationFailed(engine::VendraAdsInitializationError error,
                                        const std::string& message) {
    engine::Log(std::string("Vendra Ads Initialization Failed: ") + engine::NameOf(error) + " - " + message);
}

void AdsManager::OnVendraAdsAdLoaded(const std::string& placementId) {
    engine::Log("Ad Loaded: " + placementId);
}

void AdsManager::OnVendraAdsFailedToLoad(const std::string& placementId, engine::VendraAdsLoadError error,
                                         const std::string& message) {
    engine::Log("Error loading Ad Unit " + placementId + ": " + engine::NameOf(error) + " - " + message);
}

void AdsManager::OnVendraAdsShowFailure(const std::string& placementId, engine::VendraAdsShowError error,
                                        const std::string& message) {
    engine::Log("Error showing Ad Unit " + placementId + ": " + engine::NameOf(error) + " - " + message);
    // Other placements end at the log line. For the rewarded one, clearing the flag means a
    // completion that arrives without a new start pays nothing, and a waiting continue is told
    // that its video failed.
    if (placementId != _VendraRewardedId) return;
    vendraRewardedShowing_ = false;
    EndContinueVideo(ContinueVideo::Failed);
}

// The rewarded video pays when it has been watched to its end, not when it starts: a
// skipped video earns nothing.
void AdsManager::OnVendraAdsShowStart(const std::string& placementId) {
    if (placementId == _VendraRewardedId) vendraRewardedShowing_ = true;
}

void AdsManager::OnVendraAdsShowClick(const std::string&) {}

void AdsManager::OnVendraAdsShowComplete(const std::string& placementId,
                                         engine::VendraAdsShowCompletionState state) {
    if (placementId != _VendraRewardedId) return;
    // The flag is taken and cleared before the state is examined, so each start allows one payment
    // at most. After a start, the first COMPLETED finds true and pays; a second finds false and is
    // only logged. A skipped video uses up the flag as well.
    bool showing = vendraRewardedShowing_;
    vendraRewardedShowing_ = false;
    if (state != engine::VendraAdsShowCompletionState::COMPLETED) {
        EndContinueVideo(ContinueVideo::Skipped);
        return;
    }
    if (!showing) {
        engine::Log("AdsManager: repeated completion of " + placementId + " ignored");
        return;
    }
    // Only a paid completion asks for the next rewarded video here; the skipped and repeated cases
    // return earlier.
    RewardPlayer();
    engine::Log("Vendra Ads Rewarded Ad Completed");
    Vendra().Load(_VendraRewardedId, this);
}

void AdsManager::OnBannerLoaded() {
    engine::Log("Banner loaded");
}
void AdsManager::OnBannerError(const std::string& message) {
    engine::Log("Banner Error: " + message);
}
void AdsManager::OnBannerClicked() {}
void AdsManager::OnBannerShown() {}
void AdsManager::OnBannerHidden() {}

// --- Rewards -----------------------------------------------------------------------------

void AdsManager::RewardPlayer(const engine::RewardedAd*, const engine::Reward&) {
    RewardPlayer();
}

// Each earned reward goes to exactly one place, in this order: a waiting continue, the open shop,
// or the kept count. It is counted as granted once, here; Update calls HandOverReward directly, so
// paying a kept reward does not count it again. With no continue and no shop, rewardsKept_ goes
// from 0 to 1, and when the shop opens Update takes it back to 0 and rewardsHandedOver_ rises by
// 1.
void AdsManager::RewardPlayer() {
    engine::AdsServices::Current().CountRewardGranted();
    if (continueVideo_) return EndContinueVideo(ContinueVideo::Watched);
    if (HandOverReward()) return;
    ++rewardsKept_;
    engine::Log("AdsManager: no shop screen to take the reward; it is kept until one opens");
}

// Returns false with no counter changed when there is no game manager or no shop screen, which
// lets RewardPlayer keep the reward. The screen is only tested for; the payment itself goes
// through the game manager.
bool AdsManager::HandOverReward() {
    GameManager* game = GameManager::Instance().Get();
    if (!game || !ShopScreen()) return false;
    game->OnRewardedVideoAdCompleted();
    ++rewardsHandedOver_;
    return true;
}
