// The AdMob side of the ad services: what the game calls on the network itself.
//
// Loads never block: each call returns at once and its result arrives later through the
// ad object's events or the given callback, possibly on the network's own thread.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/admob_ads.h"

namespace engine {

class AdMobNetwork {
public:
    using RewardedInterstitialLoaded =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

    virtual ~AdMobNetwork() = default;

    // iOS only: pause the app while a full-screen ad is up. Kept for the other backends.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // `onComplete` fires once the network is ready; loads may be requested before that.
    virtual void Initialize(std::function<void()> onComplete) = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
    virtual void LoadRewardedInterstitialAd(const std::string& unitId, const AdRequest& request,
                                            RewardedInterstitialLoaded onLoaded) = 0;
    virtual void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation,
                               const AdRequest& request, AppOpenLoaded onLoaded) = 0;

    // Opens the network's inspector of the ad set-up; `onClosed` gets an error or none.
    virtual void OpenAdInspector(std::function<void(const AdError* error)> onClosed) = 0;
};

}  // namespace engine
