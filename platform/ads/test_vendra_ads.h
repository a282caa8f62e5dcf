// The Vendra Ads side of the local test network (see test_ad_network.h): initialisation,
// per-placement loads and shows, and the banner. Its listeners are called on the main loop.
#pragma once
#include <map>
#include <set>

#include "platform/ads/vendra_ads.h"
#include "platform/core/reflect.h"

namespace engine {

class TestAdNetwork;

class TestVendraAds final : public VendraAdsNetwork {
public:
    explicit TestVendraAds(TestAdNetwork& network) : network_(network) {}

    void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                    VendraAdsInitializationListener* listener) override;
    bool IsInitialized() const override { return state_ == InitState::Done; }
    bool IsReady(const std::string& placementId) const override;
    void Load(const std::string& placementId, VendraAdsLoadListener* listener) override;
    void Show(const std::string& placementId, VendraAdsShowListener* listener) override;

    void SetBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
    void LoadBanner(const std::string& placementId, BannerLoadOptions options) override;
    void ShowBanner(const std::string& placementId, BannerOptions options) override;
    void HideBanner(bool destroy = false) override;

    void ForgetListener(const void* listener) override { listeners_.erase(listener); }

    Json DumpState() const;

private:
    enum class InitState { None, Pending, Done, Failed };
    // Calls `call` on the main loop after `delay`, if the listener is still there.
    template <class L, class Fn>
    void Tell(L* listener, double delay, Fn call, std::function<void()> onMain = {});
    bool KnownPlacement(const std::string& id) const;
    // Seconds until the initialisation has answered (loads wait for it).
    double UntilInitialized() const;
    void PutBannerUp();

    TestAdNetwork& network_;
    InitState state_ = InitState::None;
    double initDue_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    bool perPlacement_ = false;
    std::set<const void*> listeners_;
    // Placement id -> where it stands ("loading", "ready", "shown", "failed: NO_FILL", ...).
    std::map<std::string, std::string> placements_;
    std::map<std::string, int> loadGeneration_;

    BannerPosition bannerPosition_ = BannerPosition::BOTTOM_CENTER;
    std::string bannerId_;
    std::string bannerState_ = "not loaded";
    bool bannerWanted_ = false;
    int bannerHandle_ = 0;
    int bannerGeneration_ = 0;
    BannerLoadOptions bannerLoad_;
    BannerOptions bannerShow_;
};

}  // namespace engine
