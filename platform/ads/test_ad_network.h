// The local test network: both ad networks as they behave in test mode, with no network.
//
// Loads complete after a delay (fill, no fill, network error, invalid unit id, time-out),
// shows start and then complete, are skipped or fail, banners sit at their anchors, and
// everything is drawn over the game as clearly marked test ads (TestAdOverlay). The AdMob
// side calls back from its own DeliveryThread; the Vendra Ads side on the main loop.
//
// Determinism: every result is due at a time on the run's unscaled clock and is delivered
// in the frame whose step reaches that time, in the order it was scheduled; chances are
// drawn from the network's own generator, seeded once from the run's shared generator.
//
// Sections: steering (scripts, tests) · what the two sides use · frame step and dump.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ads_backend.h"
#include "platform/ads/delivery_thread.h"
#include "platform/ads/test_ad_settings.h"

namespace engine {

class TestAdMob;
class TestVendraAds;
class TestAdOverlay;

enum class AdAnchor { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };
const char* NameOf(AdAnchor anchor);

// A banner on screen.
struct TestBanner {
    std::string network;  // "AdMob" or "Vendra Ads"
    std::string id;
    AdAnchor anchor = AdAnchor::TopCenter;
    int width = 320;
    int height = 50;
    bool fullWidth = false;
    std::function<void()> onClick;
};

// The full-screen ad on screen.
struct TestShow {
    std::string network;
    std::string kind;  // "interstitial", "rewarded", ...
    std::string id;
    bool rewarded = false;
    double start = 0;
    double length = 0;      // seconds until it has been seen to its end
    double skipAfter = -1;  // negative: no skip button
    TestShowOutcome outcome = TestShowOutcome::Wait;
    bool ended = false;
    std::function<void()> onEnd;                // seen to its end (a rewarded video pays here)
    std::function<void(bool watched)> onClose;  // closed, seen to its end or not
    std::function<void()> onClick;

    double elapsed(double now) const { return now - start; }
    bool canSkip(double now) const { return !ended && skipAfter >= 0 && elapsed(now) >= skipAfter; }
    // Interstitials close at any time; a rewarded video once it has ended.
    bool canClose() const { return !rewarded || ended; }
};

class TestAdNetwork final : public AdsBackend {
public:
    TestAdNetwork(TestAdSettings settings, uint32_t seed, std::string settingsFile);
    ~TestAdNetwork() override;

    AdMobNetwork& AdMob() override;
    VendraAdsNetwork& Vendra() override;
    void Step(double now) override;
    void Dump(Json& out) const override;
    bool CoversScreen() const override { return Showing(); }
    void SetServing(bool on) override { serving_ = on; }
    bool serving() const { return serving_; }

    // --- Steering --------------------------------------------------------------------------
    // Fill off: every load answers no fill until fill is on again.
    void SetFill(bool on) { fill_ = on; }
    bool fill() const { return fill_; }
    // The next load / show of this unit or placement id ("*": of any id) ends this way.
    void SetNextLoad(const std::string& id, TestLoadOutcome outcome) { nextLoad_[id] = outcome; }
    void SetNextShow(const std::string& id, TestShowOutcome outcome) { nextShow_[id] = outcome; }
    // What the player does with the ad on screen; false when nothing takes the action.
    bool PlayerClose();
    bool PlayerSkip();
    bool PlayerClick();
    bool PlayerClickBanner(size_t index);

    const TestAdSettings& settings() const { return settings_; }
    const std::string& settingsFile() const { return settingsFile_; }
    double now() const { return now_; }

    // --- What the two sides use -------------------------------------------------------------
    enum class Side { AdMob, Vendra };
    // After `delay` seconds: `onMain` runs on the main loop (state changes), then `deliver`
    // runs on the side's thread (the callbacks).
    void Schedule(Side side, double delay, std::function<void()> onMain, std::function<void()> deliver = {});
    TestLoadOutcome DecideLoad(const std::string& id, bool idValid);
    TestShowOutcome DecideShow(const std::string& id);
    double LoadDelay(TestLoadOutcome outcome);

    bool Showing() const { return show_ != nullptr; }
    const TestShow* currentShow() const { return show_.get(); }
    // Puts a full-screen ad on screen (none may be up).
    void BeginShow(TestShow show);

    int AddBanner(TestBanner banner);
    void RemoveBanner(int handle);
    const std::map<int, TestBanner>& banners() const { return banners_; }

    void CountRewardEarned() { ++rewardsEarned_; }
    std::thread::id deliveryThreadId() const { return delivery_.id(); }

private:
    struct Pending {
        double due;
        uint64_t order;
        Side side;
        std::function<void()> onMain;
        std::function<void()> deliver;
    };
    void AdvanceShow();
    void EndShow(bool watched);
    void DeliverDue();

    TestAdSettings settings_;
    std::string settingsFile_;
    std::mt19937 rng_;
    bool fill_ = true;
    bool serving_ = true;
    int refusedLoads_ = 0;
    std::map<std::string, TestLoadOutcome> nextLoad_;
    std::map<std::string, TestShowOutcome> nextShow_;
    double now_ = 0;
    uint64_t nextOrder_ = 0;
    std::vector<Pending> pending_;
    std::unique_ptr<TestShow> show_;
    std::map<int, TestBanner> banners_;
    int nextBanner_ = 1;
    int rewardsEarned_ = 0;
    int showsStarted_ = 0;
    DeliveryThread delivery_;
    std::unique_ptr<TestAdMob> admob_;
    std::unique_ptr<TestVendraAds> vendra_;
    std::unique_ptr<TestAdOverlay> overlay_;
};

}  // namespace engine
