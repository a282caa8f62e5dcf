// The Vendra Ads side of the local test network: initialisation, per-placement loads and
// shows with their listeners, failures of every kind, and the banner.
#include "tests/platform/ads/ad_test_world.h"

using namespace engine;
using adtest::AdWorld;

namespace {

// Every listener call as one line, on the main loop.
struct Listener : VendraAdsInitializationListener, VendraAdsLoadListener, VendraAdsShowListener {
    // All three listener interfaces write to this one list, so it also shows the order of events
    // between initialisation, loads and shows.
    std::vector<std::string> calls;
    void OnInitializationComplete() override { calls.push_back("init complete"); }
    void OnInitializationFailed(VendraAdsInitializationError e, const std::string& m) override {
        // The first operand has to be a std::string, since two character pointers cannot be added.
        // A finished line reads "init failed INVALID_ARGUMENT - " and then the message.
        calls.push_back(std::string("init failed ") + NameOf(e) + " - " + m);
    }
    void OnVendraAdsAdLoaded(const std::string& id) override { calls.push_back("loaded " + id); }
    void OnVendraAdsFailedToLoad(const std::string& id, VendraAdsLoadError e, const std::string& m) override {
        calls.push_back("load failed " + id + " " + NameOf(e) + " - " + m);
    }
    void OnVendraAdsShowFailure(const std::string& id, VendraAdsShowError e, const std::string& m) override {
        calls.push_back("show failed " + id + " " + NameOf(e) + " - " + m);
    }
    void OnVendraAdsShowStart(const std::string& id) override { calls.push_back("start " + id); }
    void OnVendraAdsShowClick(const std::string& id) override { calls.push_back("click " + id); }
    void OnVendraAdsShowComplete(const std::string& id, VendraAdsShowCompletionState s) override {
        calls.push_back("complete " + id + " " + NameOf(s));
    }
};

struct VendraTest : AdWorld {
    Listener l;
    // Brings the service up before a test's own steps. Run(0.6) outlasts the initialisation, so
    // its result is already the last entry in l.calls when this returns.
    void Init(const std::string& gameId = "1234567") {
        Vendra().Initialize(gameId, true, true, &l);
        Run(0.6);
    }
};

TEST_F(VendraTest, ALoadMadeBeforeInitialisationWaitsForItThenThePlacementIsReadyUntilShown) {
    Vendra().Initialize("1234567", true, true, &l);
    Vendra().Load("Rew", &l);
    EXPECT_FALSE(Vendra().IsReady("Rew"));
    // Elsewhere a load is done within 1.1 s of its request. Had this one counted from the call to
    // Load it would be finished by 1.4 s, so its absence shows that it started only after
    // initialisation.
    Run(1.4);
    EXPECT_EQ(l.calls, std::vector<std::string>{"init complete"})
        << "the load counts from the initialisation";
    Run(0.2);
    EXPECT_EQ(l.calls.back(), "loaded Rew");
    EXPECT_TRUE(Vendra().IsReady("Rew"));
    Vendra().Show("Rew", &l);
    // Readiness ends with the call to Show itself, before any frame has run.
    EXPECT_FALSE(Vendra().IsReady("Rew"));
    Run(4.2);
    // Only the last two entries are compared; the initialisation and the load stand before them.
    EXPECT_EQ(std::vector<std::string>(l.calls.end() - 2, l.calls.end()),
              (std::vector<std::string>{"start Rew", "complete Rew COMPLETED"}));
}

// The outcome is a word for ParseLoadOutcome, or "auto", which the test itself handles by setting
// no rule.
struct FailCase {
    const char* outcome;
    std::string placement;
    std::string line;
};
// VendraTest already derives from the gtest base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class VendraLoadFailureTest : public VendraTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(VendraLoadFailureTest, NamesTheKindAndTheMessage) {
    Init();
    const FailCase& c = GetParam();
    // For "auto" the failure has to come from the placement itself. The other words must be known
    // to ParseLoadOutcome, as its result is dereferenced unchecked.
    if (std::string(c.outcome) != "auto") net->SetNextLoad(c.placement, *ParseLoadOutcome(c.outcome));
    Vendra().Load(c.placement, &l);
    // One wait serves all the kinds, so it has to outlast the slowest of them.
    Run(3.1);
    EXPECT_EQ(l.calls.back(), c.line);
    EXPECT_FALSE(Vendra().IsReady(c.placement));
}

// Inst is a placement that loads normally in other tests, so its failures come from the forced
// outcome, while Nowhere fails by itself. A network failure is reported as INTERNAL_ERROR, so only
// the message tells what happened.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VendraLoadFailureTest,
    ::testing::Values(
        FailCase{"nofill", "Inst", "load failed Inst NO_FILL - No fill for placement Inst"},
        FailCase{"network", "Inst",
                 "load failed Inst INTERNAL_ERROR - Network error: no connection to the ad server"},
        FailCase{"timeout", "Inst", "load failed Inst TIMEOUT - Load timed out"},
        FailCase{"auto", "Nowhere", "load failed Nowhere INVALID_ARGUMENT - Placement Nowhere not found"}));

TEST_F(VendraTest, ShowsThatCannotStartReportWhy) {
    Vendra().Show("Inst", &l);
    Run(0.1);
    EXPECT_EQ(l.calls.back(), "show failed Inst NOT_INITIALIZED - Vendra Ads is not initialized");
    Init();
    Vendra().Show("Inst", &l);
    Run(0.1);
    EXPECT_EQ(l.calls.back(), "show failed Inst NOT_READY - Placement Inst is not ready");
    // Rew is loaded along with Inst so that it is ready for the last part, where one ad has to be
    // up while another is asked for.
    Vendra().Load("Inst", &l);
    Vendra().Load("Rew", &l);
    Run(1.1);
    net->SetNextShow("Inst", TestShowOutcome::Fail);
    Vendra().Show("Inst", &l);
    Run(0.1);
    EXPECT_EQ(l.calls.back(), "show failed Inst VIDEO_PLAYER_ERROR - The video player failed to start");
    EXPECT_FALSE(Vendra().IsReady("Inst")) << "a failed show uses the ad up";
    net->SetNextShow("Rew", TestShowOutcome::Wait);
    Vendra().Show("Rew", &l);
    // Inst lost its ad to the failed show. It is loaded again while Rew is on screen, so that
    // being not ready can no longer be the reason for the refusal.
    Vendra().Load("Inst", &l);
    Run(1.1);
    Vendra().Show("Inst", &l);
    Run(0.1);
    EXPECT_EQ(l.calls.back(), "show failed Inst ALREADY_SHOWING - An ad is already showing");
}

TEST_F(VendraTest, ASkippedVideoEndsSkippedAndAClickIsReported) {
    Init();
    Vendra().Load("Rew", &l);
    Run(1.1);
    // Wait leaves the video open, so that its click and its end come from the Player calls below.
    net->SetNextShow("Rew", TestShowOutcome::Wait);
    Vendra().Show("Rew", &l);
    Run(0.1);
    EXPECT_TRUE(net->PlayerClick());
    // A second passes after the click with no further entry, so a click does not end the show.
    Run(1.0);
    EXPECT_TRUE(net->PlayerSkip());
    Run(0.1);
    EXPECT_EQ(std::vector<std::string>(l.calls.end() - 3, l.calls.end()),
              (std::vector<std::string>{"start Rew", "click Rew", "complete Rew SKIPPED"}));
}

TEST_F(VendraTest, AnInvalidGameIdFailsInitialisationAndEveryLoadAfterIt) {
    // The game id in the other tests is all digits; this one is not.
    Init("not-a-number");
    EXPECT_EQ(l.calls.back(), "init failed INVALID_ARGUMENT - Game id \"not-a-number\" is not valid");
    Vendra().Load("Inst", &l);
    // After a failed initialisation a load is refused at once. It does not wait, as a load made
    // while initialisation is still running does.
    Run(0.1);
    EXPECT_EQ(l.calls.back(), "load failed Inst INITIALIZE_FAILED - Vendra Ads is not initialized");
}

TEST_F(VendraTest, AForgottenListenerHearsNothingMore) {
    Init();
    Vendra().Load("Inst", &l);
    size_t before = l.calls.size();
    // Listener has three listener bases at different addresses inside l. The cast picks the one
    // that Load was given.
    Vendra().ForgetListener(static_cast<VendraAdsLoadListener*>(&l));
    // Long enough for the same load to be reported in other tests, so the silence is due to
    // ForgetListener.
    Run(1.1);
    EXPECT_EQ(l.calls.size(), before);
}

TEST_F(VendraTest, TheBannerShownBeforeItsLoadGoesUpAtItsAnchorWhenLoadedAndHidingKeepsItLoaded) {
    Init();
    std::vector<std::string> calls;
    Vendra().SetBannerPosition(BannerPosition::BOTTOM_RIGHT);
    // The second callback stores the bare message, so a failed load would appear as an extra entry
    // and break the comparison below.
    Vendra().LoadBanner(
        "Ban", {[&] { calls.push_back("loaded"); }, [&](const std::string& m) { calls.push_back(m); }});
    // The callbacks are given in the order click, hidden, shown; the list compared later is in the
    // order they fire.
    Vendra().ShowBanner("Ban", {[&] { calls.push_back("click"); }, [&] { calls.push_back("hidden"); },
                                [&] { calls.push_back("shown"); }});
    EXPECT_TRUE(net->banners().empty());
    Run(1.1);
    // An ASSERT, because the next line dereferences begin().
    ASSERT_EQ(net->banners().size(), 1u);
    EXPECT_EQ(net->banners().begin()->second.anchor, AdAnchor::BottomRight);
    EXPECT_TRUE(net->PlayerClickBanner(0));
    Vendra().HideBanner(false);
    Run(0.1);
    EXPECT_TRUE(net->banners().empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "shown", "click", "hidden"}));
    Vendra().ShowBanner("Ban", {});
    // Far shorter than a load takes, so the banner must still have been loaded. The empty set of
    // callbacks is accepted as well.
    Run(0.1);
    EXPECT_EQ(net->banners().size(), 1u) << "a hidden banner stays loaded and shows again at once";
}

}  // namespace
