// The runner check: scripts/ads_tour.txt through the GamePlay scene. The log and the dumps
// show the start-up requests, two interstitials (AdMob, then Vendra Ads with a fresh AdMob
// request), a rewarded video watched and one skipped with exactly one reward, and a run that
// goes on through every failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "platform/core/application.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kScript = fs::path(SAURHUNT_ASSETS_DIR).parent_path() / "tests/game/ads/scripts/ads_tour.txt";

// Runs the tour once in the constructor and keeps the exit code, the log text and the directory of
// dumps for the tests to read. A negative rc means the run never returned a code.
struct Tour {
    fs::path dir;
    std::string log;
    int rc = -1;

    Tour() {
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        // The process id keeps test processes running at the same time out of each other's files,
        // and the removal below clears what an earlier process with the same id left.
        dir = fs::path(tmp ? tmp : "/tmp") / ("ads_tour_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        saurhunt::Options o;
        auto err = saurhunt::ParseOptions(
            {"--headless", "--scene", "GamePlay", "--frames", "2300", "--script", kScript.string(), "--dump",
             (dir / "end.json").string(), "--log", (dir / "run.log").string()},
            o);
        // A non-fatal check, because gtest's fatal assertions return from the function and can't
        // be used in a constructor.
        EXPECT_FALSE(err.has_value());
        const fs::path saved = fs::current_path();
        // Only end.json and run.log are given full paths. The other dumps are read from this
        // directory too, so the run has to work inside it; the old directory is restored
        // afterwards for the rest of the process.
        fs::current_path(dir);
        // The quit state belongs to the process rather than to one run, so it is reset before this
        // run starts.
        engine::Application::ResetQuit();
        rc = saurhunt::Run(o);
        fs::current_path(saved);
        std::ifstream in(dir / "run.log");
        log.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A dump that wasn't written makes the parser throw on empty input, which fails the test that
    // asked for it.
    json Dump(const std::string& name) const { return json::parse(std::ifstream(dir / name)); }
    // The added newline ties the match to the end of a line but not to its start: a prefix before
    // the message is accepted, while extra text after it is not.
    bool Logged(const std::string& line) const { return log.find(line + "\n") != std::string::npos; }
};

const Tour& TheTour() {
    // Built on first use and then shared, so the 2300 frames run once per process and the tests
    // can run in any order or alone.
    static Tour tour;
    return tour;
}

// Returns a reference into the dump passed in, so the caller must keep that dump in a variable for
// as long as it uses the result.
const json& Manager(const json& dump) {
    for (const json& o : dump["objects"])
        if (o["path"] == "/AdsManager")
            for (const json& c : o["components"])
                if (c["type"] == "AdsManager") return c;
    // Throwing fails the calling test with a reason; there is no component to refer to at this
    // point.
    throw std::runtime_error("no /AdsManager in the dump");
}

TEST(AdsTour, StartUpRequestsShowInTheLogAndTheDump) {
    const Tour& t = TheTour();
    ASSERT_EQ(t.rc, 0);
    for (const char* line :
         {"Loading Ad: Rewarded_Android", "Vendra Ads initialization complete.",
          "Ad Loaded: Interstitial_Android", "Ad Loaded: Rewarded_Android", "Banner loaded"})
        EXPECT_TRUE(t.Logged(line)) << line << "\n" << t.log;
    json d = t.Dump("startup.json");
    const json& m = Manager(d);
    EXPECT_NE(m["interstitialAd"].get<std::string>().find("loaded"), std::string::npos)
        << m["interstitialAd"];
    EXPECT_NE(m["rewardedAd"].get<std::string>().find("loaded"), std::string::npos) << m["rewardedAd"];
    const json& ads = d["ads"];
    EXPECT_EQ(ads["admob"]["requestConfiguration"]["testDeviceIds"], json({"SIMULATOR"}));
    EXPECT_EQ(ads["admob"]["lastRequestKeywords"], json({"vendra-admob-sample"}));
    EXPECT_EQ(ads["vendra"]["placements"]["Interstitial_Android"], "ready");
    EXPECT_EQ(ads["vendra"]["placements"]["Rewarded_Android"], "ready");
    EXPECT_EQ(ads["vendra"]["banner"]["state"], "loaded");
}

TEST(AdsTour, TwoInterstitialsAlternateNetworks) {
    const Tour& t = TheTour();
    json first = t.Dump("interstitial1.json");
    json second = t.Dump("interstitial2.json");
    EXPECT_EQ(first["ads"]["fullScreen"]["network"], "AdMob");
    EXPECT_EQ(second["ads"]["fullScreen"]["network"], "Vendra Ads");
    EXPECT_EQ(second["ads"]["fullScreen"]["id"], "Interstitial_Android");
    // The descriptions of the two moments are compared as text. They must differ, and the later
    // one must still say loading: the replacement is requested while the second interstitial is on
    // screen.
    std::string fresh = Manager(second)["interstitialAd"];
    EXPECT_NE(fresh, Manager(first)["interstitialAd"].get<std::string>());
    EXPECT_NE(fresh.find("loading"), std::string::npos) << fresh;
}

TEST(AdsTour, AWatchedAndASkippedRewardedVideoCountExactlyOneReward) {
    const Tour& t = TheTour();
    EXPECT_EQ(t.Dump("rewarded.json")["ads"]["rewardsGranted"], 1);
    json skipped = t.Dump("skipped.json");
    EXPECT_EQ(skipped["ads"]["rewardsGranted"], 1);
    // Two interstitials and two rewarded videos make four shows. The reward count stays at 1
    // between the two dumps, so the skipped video did start but added nothing.
    EXPECT_EQ(skipped["ads"]["showsStarted"], 4);
    EXPECT_TRUE(t.Logged("Vendra Ads Rewarded Ad Completed"));
    // No shop screen in a level: the reward waits for one.
    EXPECT_EQ(Manager(skipped)["rewardsKept"], 1);
}

TEST(AdsTour, EveryFailureIsReportedAndTheRunGoesOn) {
    const Tour& t = TheTour();
    EXPECT_TRUE(t.Logged("Error loading Ad Unit Interstitial_Android: TIMEOUT - Load timed out")) << t.log;
    EXPECT_TRUE(t.Logged("Banner Error: No fill for placement Banner_Android")) << t.log;
    EXPECT_TRUE(
        t.Logged("Error showing Ad Unit Interstitial_Android: NOT_READY - Placement Interstitial_Android is "
                 "not ready"))
        << t.log;
    json end = t.Dump("end.json");
    // Equals the --frames value, so none of the failures cut the run short.
    EXPECT_EQ(end["frame"], 2300);
    std::vector<std::string> ads;
    for (const json& a : end["ads"]["admob"]["ads"]) ads.push_back(a);
    // Looks for a piece of text in any of the AdMob ad descriptions, because the checks concern
    // what kinds and states are present and not their order.
    auto has = [&](const std::string& what) {
        for (const auto& a : ads)
            if (a.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("banner")) << end["ads"]["admob"]["ads"];
    EXPECT_TRUE(has("failed to load")) << end["ads"]["admob"]["ads"];
    // Still the single reward from the watched video: the failed loads and shows later in the tour
    // added none.
    EXPECT_EQ(end["ads"]["rewardsGranted"], 1);
    // The gameplay panel put the Vendra Ads banner up at the start; the AdMob ones never filled.
    ASSERT_EQ(end["ads"]["banners"].size(), 1u) << end["ads"]["banners"];
    EXPECT_EQ(end["ads"]["banners"][0]["network"], "Vendra Ads");
}

}  // namespace
