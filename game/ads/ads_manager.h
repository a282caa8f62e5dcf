// AdsManager: the one advertising component the game talks to, over two networks (AdMob and
// Vendra Ads). A Singleton that survives scene loads, so its start-up runs once per run.
//
// Start-up initialises both networks and preloads an interstitial and a rewarded ad on each
// and the Vendra Ads banner. Screens then call the show, request and destroy operations;
// each show prefers one network and falls back to the other (no cap, no cool-down).
//
// Threads: every operation is called on the main loop. AdMob may call back from its own
// thread; every AdMob callback here only queues its work with MainLoopExecutor, so the
// scene-wired event lists and the reward hand-over always run on the main loop.
//
// Rewards: one reward per rewarded video watched to its end, whichever network shows it; a
// skipped, failed or repeated report pays nothing. A video shown for a continue pays the
// game-over screen that asked for it; any other pays the shop, and a shop reward that arrives
// while no shop screen exists is kept and paid when one appears.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/core/singleton.h"
#include "platform/ads/admob.h"
#include "platform/ads/vendra_ads.h"
#include "platform/core/event.h"

class AdsManager : public Singleton<AdsManager>,
                   public engine::VendraAdsInitializationListener,
                   public engine::VendraAdsLoadListener,
                   public engine::VendraAdsShowListener {
    SAURHUNT_COMPONENT(AdsManager)
public:
    // Settings, set in the scene.
    std::string _androidGameId;
    bool _testMode = false;
    bool _enablePerPlacementMode = true;  // the Vendra Ads per-placement loading switch
    std::string _VendraInstId;
    std::string _VendraRewardedId;
    engine::BannerPosition _bannerPosition = engine::BannerPosition::TOP_LEFT;
    std::string _VendraBannerID;
    // AdMob unit ids ("ca-app-pub-" + 16 digits + "/" + 10 digits); an id in another form is
    // reported once and that ad is left out.
    std::string AdmobInstID;
    std::string AdmobRewID;
    std::string AdmobBannerID;
    std::string AdmobMediumBannerID;

    // Live AdMob objects: empty until first requested, then replaced (never cleared) by
    // later requests. The gameplay panel reads bannerMediumView directly.
    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::BannerView> bannerMediumView;
    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::RewardedAd> rewardedAd;

    // Scene-wired listeners, fired (on the main loop) by the AdMob callbacks.
    engine::Event OnAdLoadedEvent;
    engine::Event OnAdFailedToLoadEvent;
    engine::Event OnAdOpeningEvent;
    engine::Event OnAdFailedToShowEvent;
    engine::Event OnAdClosedEvent;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // AdMob.
    void RequestBannerAd();
    void RequestMediumBannerAd();
    void DestroyBannerAd();
    void DestroyMediumBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAdAdmob();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAdAdmob();
    void OpenAdInspector();
    engine::AdRequest CreateAdRequest() const;

    // Vendra Ads.
    void InitializeAds();
    void LoadAdVendraInst();
    void ShowAdVendraInst();
    void LoadAdVendraRewarded();
    void ShowRewardedVendraAd();
    void LoadBannerVendra();
    void ShowBannerVendraAd();
    void HideBannerVendraAd();

    // How a rewarded video shown for a continue ended.
    enum class ContinueVideo { Watched, Skipped, Failed, NoVideo };
    // A rewarded video for the continue after a loss: `done` hears once how it ended (at once
    // with NoVideo when neither network has one ready). Ignored while one is under way.
    void ShowRewardedVideoForContinue(std::function<void(ContinueVideo)> done);

    // The reward hand-over: to the continue that asked for the video, else to the shop.
    void RewardPlayer();
    // AdMob's earned-reward form: the reported amount and type are ignored.
    void RewardPlayer(const engine::RewardedAd* sender, const engine::Reward& reward);

    // Vendra Ads listeners.
    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::VendraAdsInitializationError error,
                                const std::string& message) override;
    void OnVendraAdsAdLoaded(const std::string& placementId) override;
    void OnVendraAdsFailedToLoad(const std::string& placementId, engine::VendraAdsLoadError error,
                                 const std::string& message) override;
    void OnVendraAdsShowFailure(const std::string& placementId, engine::VendraAdsShowError error,
                                const std::string& message) override;
    void OnVendraAdsShowStart(const std::string& placementId) override;
    void OnVendraAdsShowClick(const std::string& placementId) override;
    void OnVendraAdsShowComplete(const std::string& placementId,
                                 engine::VendraAdsShowCompletionState state) override;
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked();
    void OnBannerShown();
    void OnBannerHidden();

    // Whether a rewarded video can go on screen now (either network has one loaded); with
    // ads switched off never.
    bool RewardedVideoReady();

    // Rewards paid to the shop this run, and rewards waiting for a shop screen.
    int rewardsHandedOver() const { return rewardsHandedOver_; }
    int rewardsKept() const { return rewardsKept_; }

private:
    // False (after one log line naming the field) when `id` is not an AdMob unit id.
    bool CheckUnitId(const char* field, const std::string& id);
    // Runs `work` on this manager on the main loop at the next frame, if it still lives.
    void OnMainLoop(std::function<void(AdsManager&)> work);
    void SubscribeFullScreen(engine::InterstitialAd& ad);
    void SubscribeBanner(engine::BannerView& view);
    bool HandOverReward();
    // Tells the continue waiting for its video how it ended, once.
    void EndContinueVideo(ContinueVideo end);

    bool startedUp_ = false;
    // The Vendra Ads rewarded show under way: started, not yet ended.
    bool vendraRewardedShowing_ = false;
    int rewardsHandedOver_ = 0;
    int rewardsKept_ = 0;
    std::function<void(ContinueVideo)> continueVideo_;
    std::vector<std::string> badIds_;
};
