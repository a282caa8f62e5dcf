// The AdMob side of the local test network (see test_ad_network.h): its ad objects load,
// show and call back through the network's schedule, from the network's delivery thread.
#pragma once
#include <memory>
#include <vector>

#include "platform/ads/admob.h"
#include "platform/core/reflect.h"

namespace engine {

class TestAdNetwork;

class TestAdMob final : public AdMobNetwork {
public:
    explicit TestAdMob(TestAdNetwork& network);
    ~TestAdMob() override;

    void SetiOSAppPauseOnBackground(bool pause) override { iosAppPause_ = pause; }
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
    void LoadRewardedInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    RewardedInterstitialLoaded onLoaded) override;
    void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                       AppOpenLoaded onLoaded) override;
    void OpenAdInspector(std::function<void(const AdError* error)> onClosed) override;

    // Each frame: loaded banners go on screen, hidden or destroyed ones come off.
    void StepBanners();
    Json DumpState() const;

    // Shared with the ad objects, which outlive the network when the game still holds them:
    // once the network is gone `network` reads as none and their calls do nothing.
    struct Link {
        TestAdNetwork* network = nullptr;
        int nextSerial = 1;
        std::vector<std::string> lastKeywords;
    };

private:
    template <class Ad>
    std::shared_ptr<Ad> Track(std::shared_ptr<Ad> ad);

    TestAdNetwork& network_;
    std::shared_ptr<Link> link_;
    bool iosAppPause_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    RequestConfiguration configuration_;
    std::vector<std::weak_ptr<AdObject>> ads_;
    // One per live banner view; false once the view is gone.
    std::vector<std::function<bool()>> refreshers_;
};

}  // namespace engine
