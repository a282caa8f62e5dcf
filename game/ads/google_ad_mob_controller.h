// GoogleAdMobController: a stand-alone AdMob component (not a singleton; no game code calls
// it). At start it sets AdMob up without requesting any ad; when the app is resumed it
// shows the loaded app-open ad. Its operations are for scene buttons; it grants no reward.
//
// Every AdMob callback here only queues its work on the main loop (MainLoopExecutor), in
// the order the callbacks came.
#pragma once
#include <memory>
#include <string>

#include "platform/ads/admob.h"
#include "platform/core/event.h"
#include "platform/core/world.h"

class GoogleAdMobController : public engine::Component {
    SAURHUNT_COMPONENT(GoogleAdMobController)
public:
    // Unit ids, scene settings ("ca-app-pub-" + 16 digits + "/" + 10 digits).
    std::string AdmobInstID;
    std::string AdmobRewID;
    std::string AdmobBannerID;
    std::string AdmobMediumBannerID;
    // The test device of the request configuration: 32 upper-case hexadecimal digits.
    std::string testDeviceId = "33BE2250B43518CCDA7DE426D04EE231";

    std::shared_ptr<engine::AppOpenAd> appOpenAd;
    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::BannerView> bannerMediumView;
    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::RewardedAd> rewardedAd;
    std::shared_ptr<engine::RewardedInterstitialAd> rewardedInterstitialAd;
    bool isShowingAppOpenAd = false;

    engine::Event OnAdLoadedEvent;
    engine::Event OnAdFailedToLoadEvent;
    engine::Event OnAdOpeningEvent;
    engine::Event OnAdFailedToShowEvent;
    engine::Event OnAdClosedEvent;

    // AdMob's published sample units, fixed here rather than set in the scene.
    static constexpr const char* kAppOpenUnit = "ca-app-pub-3940256099942544/3419835294";
    static constexpr const char* kRewardedInterstitialUnit = "ca-app-pub-3940256099942544/5354046379";

    void Start() override;
    void OnApplicationPause(bool paused) override;

    void RequestBannerAd();
    void RequestMediumBannerAd();
    void DestroyBannerAd();
    void DestroyMediumBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void OpenAdInspector();
    void RewardPlayer();
    void RewardPlayer(const engine::RewardedAd* sender, const engine::Reward& reward);
    engine::AdRequest CreateAdRequest() const;

private:
    // Runs `work` on this component on the main loop at the next frame, if it still lives.
    std::function<void(std::function<void(GoogleAdMobController&)>)> Forwarder();
    template <class Ad>
    void SubscribeLoadOpenClose(Ad& ad);
    // False (after one log line naming the field) when `id` is not an AdMob unit id.
    bool CheckUnitId(const char* field, const std::string& id);

    std::vector<std::string> badIds_;
};
