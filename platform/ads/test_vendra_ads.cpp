/*
 * Plays the Vendra Ads API against TestAdNetwork, with state kept per placement ID and one single
 * banner slot. Initialize opens the way: loads made while it is pending are delayed until it is
 * due, and loads before it or after its failure are refused. Results change state in a main-loop
 * step and then reach listeners through Tell, or banner callbacks through Schedule. Generation
 * numbers, one per placement and one for the banner, let a newer load silence an older one.
 */
#include "platform/ads/test_vendra_ads.h"

#include <algorithm>
#include <cctype>

#include "platform/ads/test_ad_network.h"

namespace engine {
namespace {

using Side = TestAdNetwork::Side;

// Accepts one or more decimal digits: "1234" passes, "12a" and the empty string do not. The
// unsigned char parameter matters because std::isdigit is undefined for negative char values.
bool ValidGameId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
}

struct LoadFailure {
    VendraAdsLoadError error;
    std::string message;
};

// Called for every outcome before it is known whether the failure will be needed, so Fill is a
// legal argument. It shares the closing return with values outside the enumerators.
LoadFailure FailureOf(TestLoadOutcome outcome, const std::string& placementId) {
    switch (outcome) {
        case TestLoadOutcome::NoFill:
            return {VendraAdsLoadError::NO_FILL, "No fill for placement " + placementId};
        case TestLoadOutcome::NetworkError:
            return {VendraAdsLoadError::INTERNAL_ERROR, "Network error: no connection to the ad server"};
        case TestLoadOutcome::InvalidId:
            return {VendraAdsLoadError::INVALID_ARGUMENT, "Placement " + placementId + " not found"};
        case TestLoadOutcome::Timeout:
            return {VendraAdsLoadError::TIMEOUT, "Load timed out"};
        case TestLoadOutcome::Fill:
            break;
    }
    return {VendraAdsLoadError::INTERNAL_ERROR, "Internal error"};
}

AdAnchor AnchorOf(BannerPosition position) {
    switch (position) {
        case BannerPosition::TOP_LEFT:
            return AdAnchor::TopLeft;
        case BannerPosition::TOP_CENTER:
            return AdAnchor::TopCenter;
        case BannerPosition::TOP_RIGHT:
            return AdAnchor::TopRight;
        case BannerPosition::BOTTOM_LEFT:
            return AdAnchor::BottomLeft;
        case BannerPosition::BOTTOM_CENTER:
            return AdAnchor::BottomCenter;
        case BannerPosition::BOTTOM_RIGHT:
            return AdAnchor::BottomRight;
        case BannerPosition::CENTER:
            return AdAnchor::Center;
    }
    // Reached only by a value outside the enumerators, which lands at the bottom centre.
    return AdAnchor::BottomCenter;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

template <class L, class Fn>
void TestVendraAds::Tell(L* listener, double delay, Fn call, std::function<void()> onMain) {
    // Registers the listener now and looks it up again at delivery; one taken out of listeners_ in
    // between is skipped without being touched. With a null listener the main-loop step still
    // runs, so state advances even when nobody listens.
    if (listener) listeners_.insert(listener);
    network_.Schedule(Side::Vendra, delay, std::move(onMain), [this, listener, call] {
        if (listener && listeners_.count(listener)) call(*listener);
    });
}

bool TestVendraAds::KnownPlacement(const std::string& id) const {
    const auto& known = network_.settings().vendraPlacements;
    // An empty list in the settings means that any non-empty ID is known. With a list of "a" and
    // "b", "a" is known and "c" is not.
    return !id.empty() && (known.empty() || Contains(known, id));
}

double TestVendraAds::UntilInitialized() const {
    // With initDue_ at 2.0 and the clock at 0.5 this gives 1.5. The clamp covers the moment when
    // the due time has passed but the state still reads Pending, which would otherwise give a
    // negative delay.
    return state_ == InitState::Pending ? std::max(0.0, initDue_ - network_.now()) : 0.0;
}

void TestVendraAds::Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                               VendraAdsInitializationListener* listener) {
    // Any state but None ends the call, Failed included, and the listener of such a call hears
    // nothing.
    if (state_ != InitState::None) return;  // the network initialises once per run
    gameId_ = gameId;
    testMode_ = testMode;
    perPlacement_ = enablePerPlacementLoad;
    state_ = InitState::Pending;
    double delay = network_.settings().initSeconds;
    // Kept so that a load made during the wait can work out how much of it remains.
    initDue_ = network_.now() + delay;
    // The ID is judged now, but the verdict is held back until the delay is over, as for a
    // successful start.
    bool ok = ValidGameId(gameId);
    std::string message = "Game id \"" + gameId + "\" is not valid";
    Tell(
        listener, delay,
        [ok, message](VendraAdsInitializationListener& l) {
            if (ok)
                l.OnInitializationComplete();
            else
                l.OnInitializationFailed(VendraAdsInitializationError::INVALID_ARGUMENT, message);
        },
        [this, ok] { state_ = ok ? InitState::Done : InitState::Failed; });
}

bool TestVendraAds::IsReady(const std::string& placementId) const {
    // Uses find rather than the index operator, which would insert an entry for an unknown
    // placement and is not available in a const method.
    auto it = placements_.find(placementId);
    return IsInitialized() && it != placements_.end() && it->second == "ready";
}

void TestVendraAds::Load(const std::string& placementId, VendraAdsLoadListener* listener) {
    // Refuses before any bookkeeping, so the placement's state and its generation stay as they
    // are. Pending is let through on purpose.
    if (state_ == InitState::None || state_ == InitState::Failed) {
        Tell(listener, 0, [placementId](VendraAdsLoadListener& l) {
            l.OnVendraAdsFailedToLoad(placementId, VendraAdsLoadError::INITIALIZE_FAILED,
                                      "Vendra Ads is not initialized");
        });
        return;
    }
    // A load made before the initialisation has answered waits for it.
    TestLoadOutcome outcome = network_.DecideLoad(placementId, KnownPlacement(placementId));
    // The two waits add up: 1.5 seconds left of initialisation and a load delay of 0.5 give 2.0.
    double delay = UntilInitialized() + network_.LoadDelay(outcome);
    int gen = ++loadGeneration_[placementId];
    // A placement that is already "ready" stays so during a reload and can still be shown. The
    // index operator creates a missing entry as empty text, which then becomes "loading".
    if (placements_[placementId] != "ready") placements_[placementId] = "loading";
    // Both flags are written by the main-loop step and read by the delivery step: `counts` stays
    // false for an outdated load, whose listener then hears nothing.
    auto counts = std::make_shared<bool>(false);
    auto failed = std::make_shared<bool>(false);
    LoadFailure failure = FailureOf(outcome, placementId);
    Tell(
        listener, delay,
        [placementId, counts, failed, failure](VendraAdsLoadListener& l) {
            if (!*counts) return;
            if (*failed)
                l.OnVendraAdsFailedToLoad(placementId, failure.error, failure.message);
            else
                l.OnVendraAdsAdLoaded(placementId);
        },
        [this, placementId, gen, counts, failed, outcome, failure] {
            if (gen != loadGeneration_[placementId]) return;  // a later load of it answers instead
            *counts = true;
            *failed = state_ != InitState::Done || outcome != TestLoadOutcome::Fill;
            // Possible because a load is accepted while initialisation is pending and that may
            // still end in failure.
            if (state_ != InitState::Done) {
                placements_[placementId] = "failed: INITIALIZE_FAILED";
                return;
            }
            // Only the exact text "ready" satisfies IsReady, so any failure text blocks Show until
            // a later load fills.
            placements_[placementId] = *failed ? std::string("failed: ") + NameOf(failure.error) : "ready";
        });
}

void TestVendraAds::Show(const std::string& placementId, VendraAdsShowListener* listener) {
    // Captures by reference, which is fine because it is called only inside Show; the inner lambda
    // that outlives the call copies what it needs.
    auto fail = [&](VendraAdsShowError error, const std::string& message) {
        Tell(listener, 0, [placementId, error, message](VendraAdsShowListener& l) {
            l.OnVendraAdsShowFailure(placementId, error, message);
        });
    };
    // The order of the checks picks the error. IsReady is also false before initialisation, so
    // testing it first would report NOT_READY instead of NOT_INITIALIZED.
    if (!IsInitialized()) return fail(VendraAdsShowError::NOT_INITIALIZED, "Vendra Ads is not initialized");
    if (network_.Showing()) return fail(VendraAdsShowError::ALREADY_SHOWING, "An ad is already showing");
    if (!IsReady(placementId))
        return fail(VendraAdsShowError::NOT_READY, "Placement " + placementId + " is not ready");
    TestShowOutcome outcome = network_.DecideShow(placementId);
    // One load pays for one show. The mark is set before the outcome is examined, so a player that
    // fails to start uses up the load as well.
    placements_[placementId] = "shown";
    if (outcome == TestShowOutcome::Fail)
        return fail(VendraAdsShowError::VIDEO_PLAYER_ERROR, "The video player failed to start");

    const TestAdSettings& cfg = network_.settings();
    // The settings decide whether a placement is rewarded; the caller of Show has no say in it.
    bool rewarded = Contains(cfg.vendraRewardedPlacements, placementId);
    if (listener) listeners_.insert(listener);
    TestShow show;
    show.network = "Vendra Ads";
    show.kind = rewarded ? "rewarded video" : "video";
    show.id = placementId;
    show.rewarded = rewarded;
    show.length = rewarded ? cfg.rewardedSeconds : cfg.interstitialSeconds;
    show.skipAfter = cfg.skipAfterSeconds;
    show.outcome = outcome;
    // Only the network's count changes here. The listener learns of a full view from the COMPLETED
    // state sent on closing.
    show.onEnd = [this, rewarded] {
        if (rewarded) network_.CountRewardEarned();
    };
    show.onClose = [this, listener, placementId](bool watched) {
        auto state =
            watched ? VendraAdsShowCompletionState::COMPLETED : VendraAdsShowCompletionState::SKIPPED;
        Tell(listener, 0, [placementId, state](VendraAdsShowListener& l) {
            l.OnVendraAdsShowComplete(placementId, state);
        });
    };
    show.onClick = [this, listener, placementId] {
        Tell(listener, 0, [placementId](VendraAdsShowListener& l) { l.OnVendraAdsShowClick(placementId); });
    };
    network_.BeginShow(std::move(show));
    Tell(listener, 0, [placementId](VendraAdsShowListener& l) { l.OnVendraAdsShowStart(placementId); });
}

void TestVendraAds::LoadBanner(const std::string& placementId, BannerLoadOptions options) {
    bannerLoad_ = std::move(options);
    bannerId_ = placementId;
    // Raised before the initialisation check, so even a refused call silences an earlier load that
    // is still pending.
    int gen = ++bannerGeneration_;
    if (state_ == InitState::None || state_ == InitState::Failed) {
        bannerState_ = "failed";
        network_.Schedule(Side::Vendra, 0, {}, [this] {
            if (bannerLoad_.errorCallback) bannerLoad_.errorCallback("Vendra Ads is not initialized");
        });
        return;
    }
    if (bannerState_ != "loaded") bannerState_ = "loading";
    TestLoadOutcome outcome = network_.DecideLoad(placementId, KnownPlacement(placementId));
    double delay = UntilInitialized() + network_.LoadDelay(outcome);
    std::string message = FailureOf(outcome, placementId).message;
    auto counts = std::make_shared<bool>(false);
    network_.Schedule(
        Side::Vendra, delay,
        [this, gen, outcome, counts] {
            if (gen != bannerGeneration_) return;
            *counts = true;
            // Needs both a fill and a finished initialisation. Otherwise a banner that was already
            // loaded keeps its "loaded" state, and a failed reload does not take it away.
            if (outcome == TestLoadOutcome::Fill && state_ == InitState::Done) {
                bannerState_ = "loaded";
            } else if (bannerState_ != "loaded") {
                bannerState_ = "failed";
            }
        },
        [this, outcome, counts, message] {
            if (!*counts) return;
            if (outcome == TestLoadOutcome::Fill && state_ == InitState::Done) {
                if (bannerLoad_.loadCallback) bannerLoad_.loadCallback();
                // Read after loadCallback has run, so a ShowBanner or HideBanner made inside that
                // callback counts. The show callback therefore also comes after the load callback.
                if (bannerWanted_) PutBannerUp();
            } else if (bannerLoad_.errorCallback) {
                bannerLoad_.errorCallback(state_ == InitState::Done ? message
                                                                    : "Vendra Ads is not initialized");
            }
        });
}

// A banner asked to show before its load completed goes up when it does.
void TestVendraAds::ShowBanner(const std::string& placementId, BannerOptions options) {
    bannerShow_ = std::move(options);
    bannerWanted_ = true;
    // For a banner that is not loaded, or for another placement, the call just records the wish
    // and the options; the delivery of a successful load acts on them.
    if (bannerState_ == "loaded" && placementId == bannerId_) {
        network_.Schedule(Side::Vendra, 0, {}, [this] {
            // Asked again because HideBanner may have been called between the request and this
            // delivery.
            if (bannerWanted_) PutBannerUp();
        });
    }
}

void TestVendraAds::PutBannerUp() {
    // Zero stands for no banner on screen. A repeated request returns here, so it adds no second
    // banner and fires showCallback just once.
    if (bannerHandle_) return;
    TestBanner b{"Vendra Ads", bannerId_, AnchorOf(bannerPosition_), 320, 50, false, {}};
    // Reads bannerShow_ at the time of the click, so options from a later ShowBanner apply to a
    // banner that is already up.
    b.onClick = [this] {
        if (bannerShow_.clickCallback) bannerShow_.clickCallback();
    };
    bannerHandle_ = network_.AddBanner(std::move(b));
    if (bannerShow_.showCallback) bannerShow_.showCallback();
}

void TestVendraAds::HideBanner(bool destroy) {
    bannerWanted_ = false;
    // Without `destroy` the loaded state survives, and a later ShowBanner puts the banner back
    // with no new load. With it the state is reset and a load under way is dropped through the
    // generation.
    if (destroy) {
        bannerState_ = "not loaded";
        ++bannerGeneration_;
    }
    // Hiding a banner that is not up withdraws the wish to show it but sends no hideCallback.
    if (!bannerHandle_) return;
    network_.RemoveBanner(bannerHandle_);
    bannerHandle_ = 0;
    network_.Schedule(Side::Vendra, 0, {}, [this] {
        if (bannerShow_.hideCallback) bannerShow_.hideCallback();
    });
}

Json TestVendraAds::DumpState() const {
    // Indexed by the numeric value of InitState, so the order of the texts must follow the order
    // of its enumerators.
    static const char* states[] = {"not initialized", "initializing", "initialized", "failed"};
    Json placements = Json::object();
    for (const auto& [id, state] : placements_) placements[id] = state;
    return {{"state", states[static_cast<int>(state_)]},
            {"gameId", gameId_},
            {"testMode", testMode_},
            {"perPlacementLoad", perPlacement_},
            {"placements", placements},
            {"banner",
             {{"placement", bannerId_},
              {"state", bannerState_},
              {"position", NameOf(bannerPosition_)},
              {"shown", bannerHandle_ != 0}}}};
}

}  // namespace engine
