// An ad backend that only writes down what the game asks of it, with readiness and loaded
// states a test sets: for the order of calls and the fallbacks of the show operations.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads_backend.h"

namespace adtest {

// The recorders append a line for the calls they log to one shared CallLog, so calls to both
// networks and to the ads they create stand in a single list in the order they happened.
// RecordedBackend owns that log and hands out the two network recorders, and the AdMob one passes
// the log on to each ad it creates. Nothing loads or plays here: a test sets `loaded` or `ready`
// by hand, and callbacks and listeners passed in are dropped without being called. An ad must not
// be used after its backend is gone, since it holds only a reference to the log.
struct CallLog {
    std::vector<std::string> calls;
    void Add(const std::string& c) { calls.push_back(c); }
};

// One recorder serves interstitial and rewarded ads alike, as the log tells them apart by name
// alone. Base must be default constructible and declare all the functions overridden here, or the
// template does not compile.
template <class Base>
struct RecordedFullScreen final : Base {
    CallLog& log;
    std::string name;
    // Neither LoadAd nor Show changes this. A test sets it to true to get the path of a ready ad,
    // and sets it back itself to act out one that is used up.
    bool loaded = false;
    RecordedFullScreen(CallLog& l, std::string n) : log(l), name(std::move(n)) {}
    std::string Describe() const override { return name; }
    void LoadAd(const engine::AdRequest& r) override {
        // Only the first keyword is written, and the empty check keeps index 0 from being read
        // when there is none: keywords "a" and "b" give "interstitial1.LoadAd(a)", no keywords
        // give "interstitial1.LoadAd()".
        log.Add(name + ".LoadAd(" + (r.keywords.empty() ? "" : r.keywords[0]) + ")");
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override { log.Add(name + ".Show"); }
    void Destroy() override { log.Add(name + ".Destroy"); }
};

struct RecordedBanner final : engine::BannerView {
    CallLog& log;
    std::string name;
    RecordedBanner(CallLog& l, std::string n) : log(l), name(std::move(n)) {}
    std::string Describe() const override { return name; }
    void LoadAd(const engine::AdRequest&) override { log.Add(name + ".LoadAd"); }
    // Showing and hiding a banner view leave no line, so an expected list of calls must not
    // contain them.
    void Show() override {}
    void Hide() override {}
    void Destroy() override { log.Add(name + ".Destroy"); }
};

struct RecordedAdMob final : engine::AdMobNetwork {
    CallLog& log;
    // One counter for all kinds of ad, so the numbers follow the order of creation: a banner, an
    // interstitial and a rewarded ad made in turn are banner1, interstitial2 and rewarded3.
    int serial = 0;
    // The newest ad of its kind, null until the first is created. A test reaches it here to set
    // `loaded`, and the shared ownership keeps it alive after the game lets go of it.
    std::shared_ptr<RecordedFullScreen<engine::InterstitialAd>> lastInterstitial;
    std::shared_ptr<RecordedFullScreen<engine::RewardedAd>> lastRewarded;
    explicit RecordedAdMob(CallLog& l) : log(l) {}

    void SetiOSAppPauseOnBackground(bool) override { log.Add("admob.SetiOSAppPause"); }
    void SetRequestConfiguration(const engine::RequestConfiguration& c) override {
        std::string ids;
        // The comma goes in front of every id but the first, so "a" and "b" give "a,b". Of the
        // child tag the line tells only whether it was specified, not which value it has.
        for (const auto& id : c.testDeviceIds) ids += (ids.empty() ? "" : ",") + id;
        log.Add(std::string("admob.SetRequestConfiguration(") +
                (c.tagForChildDirectedTreatment == engine::TagForChildDirectedTreatment::Unspecified
                     ? "unspecified"
                     : "set") +
                ", " + ids + ")");
    }
    // The completion callback is never run, so whatever the game does only after initialization
    // does not happen with this backend.
    void Initialize(std::function<void()>) override { log.Add("admob.Initialize"); }
    std::shared_ptr<engine::BannerView> CreateBannerView(const std::string& unit, engine::AdSize size,
                                                         engine::AdPosition pos) override {
        std::string name = "banner" + std::to_string(++serial);
        log.Add("admob.CreateBannerView(" + unit + ", " + std::to_string(size.width) + "x" +
                std::to_string(size.height) + ", " + engine::NameOf(pos) + ") -> " + name);
        return std::make_shared<RecordedBanner>(log, name);
    }
    std::shared_ptr<engine::InterstitialAd> CreateInterstitialAd(const std::string& unit) override {
        std::string name = "interstitial" + std::to_string(++serial);
        log.Add("admob.CreateInterstitialAd(" + unit + ") -> " + name);
        // The assignment yields the recorder just stored, which converts to the base pointer on
        // return: the game and the test hold the same object.
        return lastInterstitial = std::make_shared<RecordedFullScreen<engine::InterstitialAd>>(log, name);
    }
    std::shared_ptr<engine::RewardedAd> CreateRewardedAd(const std::string& unit) override {
        std::string name = "rewarded" + std::to_string(++serial);
        log.Add("admob.CreateRewardedAd(" + unit + ") -> " + name);
        return lastRewarded = std::make_shared<RecordedFullScreen<engine::RewardedAd>>(log, name);
    }
    void LoadRewardedInterstitialAd(const std::string&, const engine::AdRequest&,
                                    RewardedInterstitialLoaded) override {}
    void LoadAppOpenAd(const std::string&, engine::ScreenOrientation, const engine::AdRequest&,
                       AppOpenLoaded) override {}
    void OpenAdInspector(std::function<void(const engine::AdError*)>) override {
        log.Add("admob.OpenAdInspector");
    }
};

struct RecordedVendra final : engine::VendraAdsNetwork {
    CallLog& log;
    // The ids IsReady answers true for. Load does not add to it and Show does not take from it, so
    // a placement stays as the test left it.
    std::vector<std::string> ready;
    explicit RecordedVendra(CallLog& l) : log(l) {}

    void Initialize(const std::string& id, bool test, bool perPlacement,
                    engine::VendraAdsInitializationListener*) override {
        log.Add("vendra.Initialize(" + id + ", " + (test ? "test" : "live") + ", " +
                (perPlacement ? "per placement" : "all") + ")");
    }
    // True from the start, even before Initialize, which only writes its line.
    bool IsInitialized() const override { return true; }
    bool IsReady(const std::string& id) const override {
        return std::find(ready.begin(), ready.end(), id) != ready.end();
    }
    void Load(const std::string& id, engine::VendraAdsLoadListener*) override {
        log.Add("vendra.Load(" + id + ")");
    }
    void Show(const std::string& id, engine::VendraAdsShowListener*) override {
        log.Add("vendra.Show(" + id + ")");
    }
    void SetBannerPosition(engine::BannerPosition p) override {
        log.Add(std::string("vendra.SetBannerPosition(") + engine::NameOf(p) + ")");
    }
    void LoadBanner(const std::string& id, engine::BannerLoadOptions) override {
        log.Add("vendra.LoadBanner(" + id + ")");
    }
    void ShowBanner(const std::string& id, engine::BannerOptions) override {
        log.Add("vendra.ShowBanner(" + id + ")");
    }
    void HideBanner(bool destroy) override {
        log.Add(std::string("vendra.HideBanner(") + (destroy ? "destroy" : "keep") + ")");
    }
    void ForgetListener(const void*) override {}
};

struct RecordedBackend final : engine::AdsBackend {
    // Must stay above the two networks: members are built in order of declaration and destroyed in
    // reverse, so the log outlives the references they keep to it.
    CallLog log;
    RecordedAdMob admob{log};
    RecordedVendra vendra{log};
    engine::AdMobNetwork& AdMob() override { return admob; }
    engine::VendraAdsNetwork& Vendra() override { return vendra; }
    // No time passes for the ads, so no answer ever arrives late: a test sees only what the game's
    // own calls cause.
    void Step(double) override {}
    void Dump(engine::Json&) const override {}
    bool CoversScreen() const override { return false; }
    void SetServing(bool) override {}
};

}  // namespace adtest
