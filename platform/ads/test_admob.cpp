/*
 * Plays the AdMob API against the local TestAdNetwork, which decides outcomes and delays and runs
 * what is scheduled with it. A load or show changes an ad's state in a main-loop step, while the
 * game's callbacks go out through the delivery step of Schedule. Banners and the two
 * create-then-load full-screen kinds keep an AdState and run AdState::Load; rewarded interstitials
 * and app-open ads are built by LoadStatic once a load has filled. All ads share one Link with
 * TestAdMob, whose destructor clears its network pointer. Banners also need StepBanners to be
 * called each frame, since a finished load does not put them on screen by itself.
 */
#include "platform/ads/test_admob.h"

#include "platform/ads/test_ad_network.h"

namespace engine {
namespace {

using Side = TestAdNetwork::Side;

// Gives the error that goes with a load outcome. Callers build it before looking at whether the
// load filled, so Fill is accepted too; it leaves the switch and yields InternalError, which the
// callers then replace with a null error pointer. A timeout shares the NetworkError code with a
// lost connection, and the message alone tells them apart.
AdError LoadError(TestLoadOutcome outcome, const std::string& unitId) {
    switch (outcome) {
        case TestLoadOutcome::NoFill:
            return {AdErrorCode::NoFill, "No fill."};
        case TestLoadOutcome::NetworkError:
            return {AdErrorCode::NetworkError, "Network error."};
        case TestLoadOutcome::InvalidId:
            return {AdErrorCode::InvalidRequest, "Invalid ad unit ID: " + unitId};
        case TestLoadOutcome::Timeout:
            return {AdErrorCode::NetworkError, "Request timed out."};
        case TestLoadOutcome::Fill:
            break;
    }
    return {AdErrorCode::InternalError, "Internal error."};
}

// Every listed position has its own return, so the last line serves only values outside the
// enumerators and puts such a banner at the top centre.
AdAnchor AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return AdAnchor::TopCenter;
        case AdPosition::Bottom:
            return AdAnchor::BottomCenter;
        case AdPosition::TopLeft:
            return AdAnchor::TopLeft;
        case AdPosition::TopRight:
            return AdAnchor::TopRight;
        case AdPosition::BottomLeft:
            return AdAnchor::BottomLeft;
        case AdPosition::BottomRight:
            return AdAnchor::BottomRight;
        case AdPosition::Center:
            return AdAnchor::Center;
    }
    return AdAnchor::TopCenter;
}

// Where one ad object stands; every object of the AdMob side keeps one.
struct AdState {
    // Shared by all ads of one TestAdMob. It stays valid after the network is gone, which is why
    // ads reach the network through it and test for null.
    std::shared_ptr<TestAdMob::Link> link;
    std::string kind;
    std::string unitId;
    int serial = 0;
    // Both the logic and the dump use this text: Describe prints it, while WhyNotShown, Refresh
    // and IsLoaded compare it with "loaded". A changed spelling has to be changed in all those
    // comparisons.
    std::string state = "created";
    // Bumped by each load and by Destroy: a result of an older load is dropped.
    int generation = 0;

    // Null once TestAdMob has been destroyed, so callers test the result before using it.
    TestAdNetwork* net() const { return link->network; }
    bool destroyed() const { return state == "destroyed"; }
    std::string Describe() const { return kind + " " + std::to_string(serial) + " " + unitId + " " + state; }

    // Schedules the result of a load; `onResult` runs on the main loop and reports whether
    // the result still counts, `deliver(error)` calls back (error: none when filled).
    // `keep` holds the ad object alive until its result has been delivered.
    void Load(const AdRequest& request, std::shared_ptr<void> keep,
              std::function<void(const AdError*)> onFilledOrFailed) {
        // A load on a destroyed ad, or with no network left, ends here without any callback and
        // leaves the recorded keywords as they were.
        TestAdNetwork* n = net();
        if (!n || destroyed()) return;
        link->lastKeywords = request.keywords;
        // Takes effect at once, so an ad that was "loaded" cannot be shown while it loads again.
        state = "loading";
        // Two quick loads take generations 1 and 2. When the first result comes due it holds 1
        // against a current 2, leaves the state alone and calls nobody; the second one matches and
        // reports.
        int gen = ++generation;
        // The outcome is settled when the load is requested, and the delay is derived from it;
        // nothing is decided again when the result falls due.
        TestLoadOutcome outcome = n->DecideLoad(unitId, IsAdMobUnitId(unitId));
        // Carries the verdict from the main-loop step to the delivery step. It starts false, so a
        // dropped result stays silent. It is shared because the two lambdas are separate objects.
        auto counts = std::make_shared<bool>(false);
        auto error = std::make_shared<AdError>(LoadError(outcome, unitId));
        bool filled = outcome == TestLoadOutcome::Fill;
        n->Schedule(
            Side::AdMob, n->LoadDelay(outcome),
            [this, keep, gen, counts, filled] {
                // `this` is a raw pointer into the ad object; the captured `keep` is what
                // guarantees it still exists here.
                if (gen != generation || destroyed()) return;
                *counts = true;
                state = filled ? "loaded" : "failed to load";
            },
            [keep, counts, filled, error, onFilledOrFailed] {
                // The error is owned by this lambda, so the pointer handed to the callback is good
                // for the length of the call and must be copied to be kept.
                if (*counts) onFilledOrFailed(filled ? nullptr : error.get());
            });
    }
};

// Show and inspector failures all carry InternalError; the message is what distinguishes them.
AdError ShowError(const std::string& message) {
    return {AdErrorCode::InternalError, message};
}

// Why a full-screen ad cannot go on screen now, or "" when it can.
std::string WhyNotShown(const AdState& s, TestAdNetwork& n) {
    // Readiness is tested first, so an unloaded ad reports its own state even while another ad is
    // on screen. For a load still under way the text ends in "(loading).".
    if (s.state != "loaded") return "The ad is not ready to be shown (" + s.state + ").";
    if (n.Showing()) return "An ad is already showing.";
    return "";
}

// Whether a full-screen show starts now and how it will end; a show that cannot start
// leaves a loaded ad "failed to show" and says why.
struct ShowStart {
    std::string why;  // empty: it starts
    TestShowOutcome outcome = TestShowOutcome::Fail;
};

ShowStart StartShow(AdState& s, TestAdNetwork& n) {
    // Sets `why` alone; `outcome` keeps its default of Fail until the next line.
    ShowStart start{WhyNotShown(s, n)};
    // The network is asked for an outcome only when nothing blocks the show. A refused show counts
    // as Fail without asking.
    start.outcome = start.why.empty() ? n.DecideShow(s.unitId) : TestShowOutcome::Fail;
    if (start.why.empty() && start.outcome == TestShowOutcome::Fail)
        start.why = "The video player failed to start.";
    // An ad that is not loaded keeps its state, so one in "loading" can still become "loaded". A
    // loaded ad that is refused, even just because another ad is showing, is used up.
    if (!start.why.empty() && s.state == "loaded") s.state = "failed to show";
    return start;
}

// The show the network puts on screen for one AdMob full-screen ad.
TestShow AdMobShow(const AdState& s, const TestAdSettings& cfg, bool rewarded, TestShowOutcome outcome) {
    TestShow show;
    show.network = "AdMob";
    show.kind = s.kind;
    show.id = s.unitId;
    show.rewarded = rewarded;
    // The rewarded flag picks the length: app-open ads pass false and run for interstitialSeconds,
    // while rewarded interstitials pass true and run for rewardedSeconds.
    show.length = rewarded ? cfg.rewardedSeconds : cfg.interstitialSeconds;
    show.skipAfter = cfg.skipAfterSeconds;
    show.outcome = outcome;
    return show;
}

// A banner whose visibility follows from two facts, loaded and not hidden. Show, Hide and the
// per-frame refresh all go through Refresh, which compares that wish with onScreen_ and acts on a
// difference. Objects must be held by a shared_ptr, because LoadAd and Clicked call
// shared_from_this.
class TestBannerView final : public BannerView, public std::enable_shared_from_this<TestBannerView> {
public:
    TestBannerView(AdState s, AdSize size, AdPosition position)
        : s_(std::move(s)), size_(size), position_(position) {}
    // Covers a view that the game lets go of without calling Destroy; otherwise its banner would
    // stay registered with the network.
    ~TestBannerView() override { TakeDown(); }

    std::string Describe() const override {
        return s_.Describe() + (onScreen_ ? " shown" : "") + " " + NameOf(position_);
    }
    void LoadAd(const AdRequest& request) override {
        // The captured pointer keeps the view alive until its result is delivered, even if the
        // game releases it in the meantime.
        auto self = shared_from_this();
        s_.Load(request, self, [self](const AdError* error) {
            if (error)
                self->OnAdFailedToLoad.Fire(*error);
            else
                self->OnAdLoaded.Fire();
        });
    }
    void Show() override {
        // Shown before its load has finished, the banner only loses its hidden mark here. Refresh
        // puts it up on a later frame, once the state is "loaded".
        hidden_ = false;
        Refresh();
    }
    void Hide() override {
        hidden_ = true;
        Refresh();
    }
    void Destroy() override {
        if (s_.destroyed()) return;
        s_.state = "destroyed";
        // A load still pending now holds an old generation, so it can neither change the state nor
        // fire an event.
        ++s_.generation;
        TakeDown();
    }
    // The network's frame: a loaded banner that is not hidden is on screen.
    void Refresh() {
        // Starting a new load sets the state to "loading", so a banner already on screen comes
        // down at the next refresh and returns when the new load fills.
        bool want = !hidden_ && s_.state == "loaded";
        if (want && !onScreen_) PutUp();
        if (!want && onScreen_) TakeDown();
    }

private:
    void PutUp() {
        TestAdNetwork* n = s_.net();
        // Leaves onScreen_ false when the network is gone, so no removal is attempted later for a
        // banner that was never added.
        if (!n) return;
        TestBanner b{"AdMob", s_.unitId, AnchorOf(position_), size_.width, size_.height, size_.fullWidth, {}};
        // The network holds this click handler for as long as the banner is up. A strong pointer
        // here would keep the view alive through its own banner, and the destructor could not take
        // it down.
        std::weak_ptr<TestBannerView> weak = weak_from_this();
        b.onClick = [weak] {
            if (auto v = weak.lock()) v->Clicked();
        };
        handle_ = n->AddBanner(std::move(b));
        onScreen_ = true;
    }
    void TakeDown() {
        if (!onScreen_) return;
        // The handle means something only while onScreen_ is true. Without a network there is
        // nothing to remove, but the flag is cleared all the same.
        if (TestAdNetwork* n = s_.net()) n->RemoveBanner(handle_);
        onScreen_ = false;
    }
    // A tap opens the landing page; it closes again a moment later.
    void Clicked() {
        TestAdNetwork* n = s_.net();
        if (!n) return;
        // Both events hold the view, so the closing event one second later still arrives if the
        // game has dropped its reference by then.
        auto self = shared_from_this();
        n->Schedule(Side::AdMob, 0, {}, [self] { self->OnAdOpening.Fire(); });
        n->Schedule(Side::AdMob, 1.0, {}, [self] { self->OnAdClosed.Fire(); });
    }

    AdState s_;
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    bool onScreen_ = false;
    int handle_ = 0;
};

// Interstitials and rewarded ads share their load and show; a rewarded one pays at its end.
template <class Base>
class TestFullScreenAd final : public Base, public std::enable_shared_from_this<TestFullScreenAd<Base>> {
public:
    // `rewarded` has to agree with Base: it selects the show's length and whether the end is
    // counted as a reward, while the reward event itself depends on Base.
    TestFullScreenAd(AdState s, bool rewarded) : s_(std::move(s)), rewarded_(rewarded) {}

    std::string Describe() const override { return s_.Describe(); }
    void LoadAd(const AdRequest& request) override {
        auto self = this->shared_from_this();
        s_.Load(request, self, [self](const AdError* error) {
            if (error)
                self->OnAdFailedToLoad.Fire(*error);
            else
                self->OnAdLoaded.Fire();
        });
    }
    bool IsLoaded() const override { return s_.state == "loaded"; }
    void Destroy() override {
        if (s_.destroyed()) return;
        s_.state = "destroyed";
        // Drops a pending load, whose result will find a newer generation and fire neither the
        // loaded nor the failed event.
        ++s_.generation;
    }
    void Show() override {
        TestAdNetwork* n = s_.net();
        // A destroyed ad or a vanished network gives no event at all. The refusals found by
        // StartShow are reported through OnAdFailedToShow.
        if (!n || s_.destroyed()) return;
        ShowStart start = StartShow(s_, *n);
        if (!start.why.empty()) {
            auto error = std::make_shared<AdError>(ShowError(start.why));
            auto self = this->shared_from_this();
            // The failure goes through the schedule, so a handler does not run inside the game's
            // own call to Show.
            n->Schedule(Side::AdMob, 0, {}, [self, error] { self->OnAdFailedToShow.Fire(*error); });
            return;
        }
        // Set before the show begins, so a second Show fails with "The ad is not ready to be shown
        // (showing)." and leaves the running show and its state alone.
        s_.state = "showing";
        TestShow show = AdMobShow(s_, n->settings(), rewarded_, start.outcome);
        auto self = this->shared_from_this();
        // The reward is counted right when the show reports its end; the event to the game follows
        // as a separate delivery. Interstitials return before either.
        show.onEnd = [self, n] {
            if (!self->rewarded_) return;
            n->CountRewardEarned();
            n->Schedule(Side::AdMob, 0, {}, [self] { self->EarnedReward(); });
        };
        show.onClose = [self, n](bool) {
            self->s_.state = "shown";
            n->Schedule(Side::AdMob, 0, {}, [self] { self->OnAdClosed.Fire(); });
        };
        n->BeginShow(std::move(show));
        n->Schedule(Side::AdMob, 0, {}, [self] { self->OnAdOpening.Fire(); });
    }

private:
    void EarnedReward() {
        // Compiled for RewardedAd only, so the other Base needs no OnUserEarnedReward. The reward
        // is the same for every unit: 10 "coins".
        if constexpr (std::is_same_v<Base, RewardedAd>) this->OnUserEarnedReward.Fire(Reward{"coins", 10});
    }

    AdState s_;
    bool rewarded_;
};

// The one Show of each kind that arrives loaded, handed to the ad's ShowWithReward.
template <class Base, class Ad>
class ShowEntry;
// The two kinds declare Show with different parameters, so each has its own specialization. The
// primary template has no body, and any other Base fails to compile. The cast down to Ad holds
// because Ad derives from this very specialization.
template <class Ad>
class ShowEntry<RewardedInterstitialAd, Ad> : public RewardedInterstitialAd {
public:
    void Show(std::function<void(const Reward&)> onReward) override {
        // A rewarded interstitial always pays; an empty callback still counts as rewarded.
        static_cast<Ad*>(this)->ShowWithReward(onReward ? std::move(onReward) : [](const Reward&) {});
    }
};
template <class Ad>
class ShowEntry<AppOpenAd, Ad> : public AppOpenAd {
public:
    // The empty callback marks the show as unrewarded: ShowWithReward then picks the interstitial
    // length and counts no reward.
    void Show() override { static_cast<Ad*>(this)->ShowWithReward({}); }
};

// Rewarded interstitials and app-open ads arrive loaded; they fire full-screen events.
template <class Base>
class TestLoadedFullScreenAd final : public ShowEntry<Base, TestLoadedFullScreenAd<Base>>,
                                     public std::enable_shared_from_this<TestLoadedFullScreenAd<Base>> {
public:
    // Starts as "loaded" because LoadStatic constructs the object only after a fill.
    explicit TestLoadedFullScreenAd(AdState s) : s_(std::move(s)) { s_.state = "loaded"; }

    std::string Describe() const override { return s_.Describe(); }
    // No generation is bumped, since this type never runs AdState::Load and so has no pending
    // result to drop.
    void Destroy() override { s_.state = "destroyed"; }

    // Asked again while it is on screen, the ad stays as it is.
    void ShowWithReward(std::function<void(const Reward&)> onReward) {
        TestAdNetwork* n = s_.net();
        // Unlike TestFullScreenAd, a second show during the first is ignored silently instead of
        // being reported as a failure.
        if (!n || s_.destroyed() || s_.state == "showing") return;
        ShowStart start = StartShow(s_, *n);
        if (!start.why.empty()) {
            auto error = std::make_shared<AdError>(ShowError(start.why));
            auto self = this->shared_from_this();
            n->Schedule(Side::AdMob, 0, {},
                        [self, error] { self->OnAdFullScreenContentFailed.Fire(*error); });
            return;
        }
        s_.state = "showing";
        // Whether a callback is present decides if the show is rewarded, which is why the rewarded
        // interstitial entry replaces an empty one with a function that does nothing.
        TestShow show = AdMobShow(s_, n->settings(), static_cast<bool>(onReward), start.outcome);
        // Holds its own copy of the callback, so the game's function object need not outlive the
        // Show call.
        show.onEnd = [n, onReward] {
            if (!onReward) return;
            n->CountRewardEarned();
            n->Schedule(Side::AdMob, 0, {}, [onReward] { onReward(Reward{"coins", 10}); });
        };
        auto self = this->shared_from_this();
        show.onClose = [self, n](bool) {
            self->s_.state = "shown";
            n->Schedule(Side::AdMob, 0, {}, [self] { self->OnAdFullScreenContentClosed.Fire(); });
        };
        n->BeginShow(std::move(show));
        n->Schedule(Side::AdMob, 0, {}, [self] {
            self->OnAdFullScreenContentOpened.Fire();
            // App-open ads follow the opened event with an impression and a paid event of value 0,
            // in that order and within the same delivery.
            if constexpr (std::is_same_v<Base, AppOpenAd>) {
                self->OnAdImpressionRecorded.Fire();
                self->OnAdPaid.Fire(0);
            }
        });
    }

private:
    AdState s_;
};

using TestInterstitial = TestFullScreenAd<InterstitialAd>;
using TestRewarded = TestFullScreenAd<RewardedAd>;
using TestRewardedInterstitial = TestLoadedFullScreenAd<RewardedInterstitialAd>;
using TestAppOpen = TestLoadedFullScreenAd<AppOpenAd>;

}  // namespace

TestAdMob::TestAdMob(TestAdNetwork& network) : network_(network), link_(std::make_shared<Link>()) {
    link_->network = &network;
}

TestAdMob::~TestAdMob() {
    // Ads that the game still holds see null from now on, and their loads, shows and banner calls
    // return early.
    link_->network = nullptr;
}

template <class Ad>
std::shared_ptr<Ad> TestAdMob::Track(std::shared_ptr<Ad> ad) {
    // The list holds weak pointers, so tracking never keeps an ad alive. Clearing expired entries
    // on each addition stops the list from growing with every ad ever made.
    std::erase_if(ads_, [](const std::weak_ptr<AdObject>& w) { return w.expired(); });
    ads_.push_back(ad);
    return ad;
}

void TestAdMob::SetRequestConfiguration(const RequestConfiguration& configuration) {
    configuration_ = configuration;
}

void TestAdMob::Initialize(std::function<void()> onComplete) {
    if (initializing_ || initialized_) {
        // A second initialisation only reports completion again.
        network_.Schedule(Side::AdMob, 0, {}, [onComplete] {
            if (onComplete) onComplete();
        });
        return;
    }
    initializing_ = true;
    // The flag is set in the main-loop step, which is what OpenAdInspector tests before it agrees
    // to open.
    network_.Schedule(
        Side::AdMob, network_.settings().initSeconds, [this] { initialized_ = true; },
        [onComplete] {
            if (onComplete) onComplete();
        });
}

std::shared_ptr<BannerView> TestAdMob::CreateBannerView(const std::string& unitId, AdSize size,
                                                        AdPosition position) {
    // Serials come from the shared link and run across all kinds: a first banner gets 1 and an
    // interstitial created next gets 2, which tells apart ads with the same unit ID in the dump.
    AdState s{link_, "banner", unitId, link_->nextSerial++};
    auto view = Track(std::make_shared<TestBannerView>(std::move(s), size, position));
    // The banner goes on screen once its load has completed (checked each frame).
    std::weak_ptr<TestBannerView> weak = view;
    // The weak pointer leaves ownership with the game. Returning false asks StepBanners to drop
    // this entry.
    refreshers_.push_back([weak] {
        if (auto v = weak.lock()) {
            v->Refresh();
            return true;
        }
        return false;
    });
    return view;
}

std::shared_ptr<InterstitialAd> TestAdMob::CreateInterstitialAd(const std::string& unitId) {
    return Track(std::make_shared<TestInterstitial>(
        AdState{link_, "interstitial", unitId, link_->nextSerial++}, false));
}

std::shared_ptr<RewardedAd> TestAdMob::CreateRewardedAd(const std::string& unitId) {
    return Track(
        std::make_shared<TestRewarded>(AdState{link_, "rewarded", unitId, link_->nextSerial++}, true));
}

namespace {
// The static loads: the ad object exists only once the load has filled.
template <class Ad, class Callback>
void LoadStatic(TestAdNetwork& n, std::shared_ptr<TestAdMob::Link> link, const char* kind,
                const std::string& unitId, const AdRequest& request, Callback onLoaded,
                std::function<void(std::shared_ptr<AdObject>)> track) {
    link->lastKeywords = request.keywords;
    TestLoadOutcome outcome = n.DecideLoad(unitId, IsAdMobUnitId(unitId));
    // A shared cell for the ad: the main-loop step fills it and the delivery step reads it. Both
    // lambdas copy the outer pointer and so see the same inner one.
    auto ad = std::make_shared<std::shared_ptr<Ad>>();
    auto error = std::make_shared<AdError>(LoadError(outcome, unitId));
    n.Schedule(
        Side::AdMob, n.LoadDelay(outcome),
        [=] {
            // On a failure the cell stays null, nothing is tracked and no serial is used up.
            if (outcome != TestLoadOutcome::Fill) return;
            *ad = std::make_shared<Ad>(AdState{link, kind, unitId, link->nextSerial++});
            track(*ad);
        },
        [=] { onLoaded(*ad, *ad ? nullptr : error.get()); });
}
}  // namespace

void TestAdMob::LoadRewardedInterstitialAd(const std::string& unitId, const AdRequest& request,
                                           RewardedInterstitialLoaded onLoaded) {
    LoadStatic<TestRewardedInterstitial>(
        network_, link_, "rewarded interstitial", unitId, request,
        [onLoaded](std::shared_ptr<TestRewardedInterstitial> ad, const AdError* e) {
            if (onLoaded) onLoaded(ad, e);
        },
        [this](std::shared_ptr<AdObject> a) { Track(a); });
}

// The orientation is left unnamed because the test ad does not depend on it.
void TestAdMob::LoadAppOpenAd(const std::string& unitId, ScreenOrientation, const AdRequest& request,
                              AppOpenLoaded onLoaded) {
    LoadStatic<TestAppOpen>(
        network_, link_, "app open", unitId, request,
        [onLoaded](std::shared_ptr<TestAppOpen> ad, const AdError* e) {
            if (onLoaded) onLoaded(ad, e);
        },
        [this](std::shared_ptr<AdObject> a) { Track(a); });
}

void TestAdMob::OpenAdInspector(std::function<void(const AdError* error)> onClosed) {
    // Takes shared ownership of the error so that it survives until the scheduled call. A null
    // pointer reports a normal close.
    auto deliver = [this, onClosed](std::shared_ptr<AdError> error) {
        network_.Schedule(Side::AdMob, 0, {}, [onClosed, error] {
            if (onClosed) onClosed(error.get());
        });
    };
    if (!initialized_)
        return deliver(std::make_shared<AdError>(ShowError("The SDK is not initialized yet.")));
    if (network_.Showing()) return deliver(std::make_shared<AdError>(ShowError("An ad is already showing.")));
    TestShow show;
    show.network = "AdMob";
    show.kind = "ad inspector";
    show.id = "inspector";
    show.length = network_.settings().interstitialSeconds;
    show.outcome = network_.DecideShow("inspector");
    // The inspector has no failing start: a Fail outcome is turned into a complete run, so a begun
    // show ends through onClose.
    if (show.outcome == TestShowOutcome::Fail) show.outcome = TestShowOutcome::Complete;
    show.onClose = [deliver](bool) { deliver(nullptr); };
    network_.BeginShow(std::move(show));
}

void TestAdMob::StepBanners() {
    // The predicate does the work as well as the filtering: each refresher runs once per call, and
    // those whose view is gone are erased in the same pass.
    std::erase_if(refreshers_, [](const std::function<bool()>& r) { return !r(); });
}

Json TestAdMob::DumpState() const {
    Json ads = Json::array();
    // Ads the game has released are left out; destroyed ones it still holds are listed with the
    // state "destroyed".
    for (const auto& w : ads_)
        if (auto a = w.lock()) ads.push_back(a->Describe());
    return {{"initialized", initialized_},
            {"iosAppPause", iosAppPause_},
            {"requestConfiguration",
             {{"tagForChildDirectedTreatment",
               configuration_.tagForChildDirectedTreatment == TagForChildDirectedTreatment::Unspecified
                   ? "unspecified"
               : configuration_.tagForChildDirectedTreatment == TagForChildDirectedTreatment::True ? "true"
                                                                                                   : "false"},
              {"testDeviceIds", configuration_.testDeviceIds}}},
            {"lastRequestKeywords", link_->lastKeywords},
            {"ads", ads}};
}

}  // namespace engine
