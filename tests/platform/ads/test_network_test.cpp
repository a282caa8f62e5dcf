// The test network as a whole: its settings file, a run repeating under its seed, and what
// it draws over the game.
#include <fstream>

#include "platform/ads/test_ad_overlay.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "tests/platform/ads/ad_test_world.h"

using namespace engine;

namespace {

// Drives the test ad network from its JSON settings through to what appears over the game. The
// tests that load an ad create it through AdMob(), call LoadAd and then step frames before looking
// at the result, so loads have time to finish. The overlay tests build a small game scene first,
// then probe it with raycasts and canvas sizes while an ad or banner is up. Screen size,
// AdsServices::settingsPath and AdsServices::adsOn are shared by the whole process, so a test that
// changes one puts it back.
const std::string kUnit = "ca-app-pub-3940256099942544/1033173712";

struct BadSettings {
    std::string json;
    // Text the error must contain: a field name, a dotted path for a nested field (units.a.load),
    // or the complaint itself when the top level is not an object.
    std::string fragment;
};
class SettingsTest : public ::testing::TestWithParam<BadSettings> {};

TEST_P(SettingsTest, ABadValueNamesTheFileAndTheField) {
    // Caught by hand because the message is checked as well as the type. An exception other than
    // DataError escapes and fails the test.
    try {
        ParseTestAdSettings(Json::parse(GetParam().json), "ads/x.json");
        FAIL() << "accepted " << GetParam().json;
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("ads/x.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
    }
}

// The second case differs from a real field only in letter case and its value is in range, so it
// fails only if unknown names are refused rather than ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTest,
    ::testing::Values(BadSettings{R"({"fillRate": 1.5})", "fillRate"},
                      BadSettings{R"({"fillrate": 1})", "fillrate"},
                      BadSettings{R"({"loadSeconds": -1})", "loadSeconds"},
                      BadSettings{R"({"headlessOutcome": "explode"})", "headlessOutcome"},
                      BadSettings{R"({"units": {"a": {"load": "maybe"}}})", "units.a.load"},
                      BadSettings{R"([1, 2])", "expected an object"}));

TEST(TestAdSettings, TheShippedFileReadsAndRulesApplyPerUnit) {
    TestAdSettings shipped = LoadTestAdSettings("ads/test_network.json");
    EXPECT_EQ(shipped.fillRate, 1.0);
    EXPECT_FALSE(shipped.vendraRewardedPlacements.empty());
    // Only "units" is given, so this also shows that the other settings may be left out.
    TestAdSettings s =
        ParseTestAdSettings(Json::parse(R"({"units": {"u": {"load": "timeout", "show": "skip"}}})"), "x");
    EXPECT_EQ(s.loadRules.at("u"), TestLoadOutcome::Timeout);
    EXPECT_EQ(s.showRules.at("u"), TestShowOutcome::Skip);
}

TEST(AdsServices, AMissingOrDamagedSettingsFileIsOneLogLineAndNothingFills) {
    std::string dir = std::getenv("SAURHUNT_TEST_TMP") ? std::getenv("SAURHUNT_TEST_TMP") : "/tmp";
    std::string damaged = dir + "/damaged_ad_settings.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loop reads it. It stops after the colon and cannot parse.
    std::ofstream(damaged) << "{\"fillRate\": ";
    for (const std::string& path : {std::string("ads/no_such_file.json"), damaged}) {
        World world;
        world.LoadSceneFromJson("AdTest", {{"objects", Json::array()}});
        std::string saved = AdsServices::settingsPath;
        // Set before this world's first request for AdsServices and restored right after it, ahead
        // of the ASSERT that could leave the test early. The bad path must therefore be read
        // within that one statement.
        AdsServices::settingsPath = path;
        LogCapture cap;
        auto ad = world.GetSystem<AdsServices>().AdMob().CreateInterstitialAd(kUnit);
        AdsServices::settingsPath = saved;
        bool failed = false;
        // Subscribed before LoadAd, so a failure reported at once would still be seen.
        ad->OnAdFailedToLoad.Subscribe([&](const AdError& e) { failed = e.code == AdErrorCode::NoFill; });
        ad->LoadAd({});
        for (int i = 0; i < 120; ++i) world.Step(adtest::kDt);
        // Counted after the load and all 120 frames, so a message repeated per load or per frame
        // would fail here.
        ASSERT_EQ(cap.Lines().size(), 1u) << path;
        // rfind with position 0 matches only at the start of the line.
        EXPECT_EQ(cap.Lines()[0].rfind("Ads disabled: ", 0), 0u) << cap.Lines()[0];
        EXPECT_NE(cap.Lines()[0].find(path), std::string::npos) << cap.Lines()[0];
        EXPECT_TRUE(failed) << path;
    }
}

// Which of 20 loads fill at a fill rate of one half.
std::string FillPattern(uint32_t seed) {
    TestAdSettings s = adtest::QuickSettings();
    s.fillRate = 0.5;
    // Borrows the fixture outside a TEST_F to give it a seed of its own. TestBody is pure virtual
    // in gtest, so it needs an empty override before an object can be made.
    struct SeededRun : adtest::AdWorld {
        SeededRun(TestAdSettings s, uint32_t seed) : AdWorld(std::move(s), seed) {}
        void TestBody() override {}
    } run(s, seed);
    std::string pattern(20, '?');
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    // All loads are requested in index order before a frame runs, so character i of the pattern
    // belongs to request i.
    for (int i = 0; i < 20; ++i) {
        ads.push_back(run.AdMob().CreateInterstitialAd(kUnit));
        ads.back()->LoadAd({});
    }
    run.Run(1.1);
    for (int i = 0; i < 20; ++i) pattern[i] = ads[i]->IsLoaded() ? 'F' : '-';
    return pattern;
}

TEST(TestAdNetwork, ARunRepeatsExactlyUnderItsSeed) {
    std::string first = FillPattern(11);
    EXPECT_EQ(first, FillPattern(11));
    // A pattern of all F or all - would repeat under any seed, so both letters must occur for the
    // comparison above to mean something.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

struct OverlayTest : adtest::AdWorld {
    // Read before the constructor body resizes the screen; taken later, they would restore
    // 1280x720.
    int savedW = Screen::width, savedH = Screen::height;
    OverlayTest() { Screen::SetSize(1280, 720); }
    ~OverlayTest() override { Screen::SetSize(savedW, savedH); }
    GameObject* Overlay() { return GameObject::Find("/TestAdOverlay"); }
};

TEST_F(OverlayTest, AFullScreenAdIsDrawnOnTopMarkedAsATestAdAndTakesEveryTouch) {
    // The button is stretched over the whole canvas, so with no ad up a touch anywhere reaches it.
    world.LoadSceneFromJson(
        "Game",
        {{"objects",
          {{{"name", "GameCanvas"},
            {"components", {{{"type", "Canvas"}, {"sortingOrder", 100}}, {{"type", "RectTransform"}}}},
            {"children",
             {{{"name", "Button"},
               {"components",
                {{{"type", "RectTransform"},
                  {"anchorMin", {0, 0}},
                  {"anchorMax", {1, 1}},
                  {"sizeDelta", {0, 0}}},
                 {{"type", "Image"}},
                 {{"type", "Button"}}}}}}}}}}});
    auto ad = AdMob().CreateInterstitialAd(kUnit);
    ad->LoadAd({});
    Run(1.1);
    // Baseline at the screen's centre: an ad that is loaded but not shown takes no touches.
    EXPECT_EQ(EventSystem::Current().Raycast({640, 360}).object->name, "Button");
    // Must precede Show, so the ad stays up for the checks until PlayerClose ends it.
    net->SetNextShow("*", TestShowOutcome::Wait);
    ad->Show();
    Frames(1);
    GameObject* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetComponent<Canvas>()->sortingOrder, TestAdOverlay::kSortingOrder);
    UIRaycastHit hit = EventSystem::Current().Raycast({640, 360});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit.object->transform()->IsChildOf(overlay->transform())) << hit.object->name;
    // A point near the corner shows that the ad covers the edges too.
    EXPECT_TRUE(EventSystem::Current().Raycast({5, 5}).object->transform()->IsChildOf(overlay->transform()));
    bool marked = false;
    // The game scene has no Text of its own, so a match comes from the ad.
    for (Text* t : FindObjectsOfType<Text>()) marked = marked || t->text == "Test Ad";
    EXPECT_TRUE(marked);

    // The close button is the player's way out; afterwards the game has its touches back.
    Transform* close = overlay->transform()->Find("FullScreen/CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->gameObject()->activeInHierarchy());
    EXPECT_TRUE(net->PlayerClose());
    Frames(1);
    EXPECT_EQ(EventSystem::Current().Raycast({640, 360}).object->name, "Button");
}

// The banners' strip across the top: banners at their anchors unless that overlaps the one
// before, then slid along the row, a row below once none fits; the strip one banner high at
// the least.
TEST(BannerStrip, TopBannersShareRowsWithoutOverlapping) {
    auto banner = [](AdAnchor a, int w = 320, int h = 50, bool full = false) {
        return TestBanner{"n", "id", a, w, h, full, {}};
    };
    struct Case {
        const char* what;
        float width;
        std::map<int, TestBanner> banners;
        float strip;
        std::map<int, std::pair<float, float>> at;  // handle: left, top
    };
    // At 1280 the centre banner spans 480 to 800 and the right one starts at 960, so both keep
    // their anchors. At 720 the centre one would span 200 to 520 and overlap the right one at 400;
    // it moves to 72, ending at 392 with a gap of 8. At 500 two banners need 640, so the second
    // drops to y = 50 and the strip grows to 100. The full-width banner sits below the 50-high
    // row, giving 50 + 60 = 110.
    const Case cases[] = {
        {"none", 1280, {}, 50, {}},
        {"16:9: centre and right keep their places",
         1280,
         {{1, banner(AdAnchor::TopCenter)}, {2, banner(AdAnchor::TopRight)}},
         50,
         {{1, {480, 0}}, {2, {960, 0}}}},
        {"9:16: the centre one slides left of the right one",
         720,
         {{1, banner(AdAnchor::TopCenter)}, {2, banner(AdAnchor::TopRight)}},
         50,
         {{1, {72, 0}}, {2, {400, 0}}}},
        {"too narrow for two: a second row",
         500,
         {{1, banner(AdAnchor::TopLeft)}, {2, banner(AdAnchor::TopRight)}},
         100,
         {{1, {0, 0}}, {2, {180, 50}}}},
        {"a full-width banner has its row alone",
         1280,
         {{1, banner(AdAnchor::TopRight, 0, 60, true)}, {2, banner(AdAnchor::TopLeft)}},
         110,
         {{2, {0, 0}}, {1, {0, 50}}}},
        {"bottom banners stay out of it", 1280, {{1, banner(AdAnchor::BottomLeft, 300, 250)}}, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float strip = 0;
        std::vector<TestAdOverlay::Placed> placed = TestAdOverlay::LayOutTop(c.banners, c.width, strip);
        EXPECT_FLOAT_EQ(strip, c.strip);
        // The loop below visits only what was placed, so a missing banner shows up here.
        ASSERT_EQ(placed.size(), c.at.size());
        for (const TestAdOverlay::Placed& p : placed) {
            ASSERT_TRUE(c.at.count(p.handle)) << p.handle;
            EXPECT_FLOAT_EQ(p.x, c.at.at(p.handle).first) << p.handle;
            EXPECT_FLOAT_EQ(p.y, c.at.at(p.handle).second) << p.handle;
            const TestBanner& b = c.banners.at(p.handle);
            // A full-width banner carries width 0 here, so the strip's width stands in for it.
            EXPECT_LE(p.x + (b.fullWidth ? c.width : static_cast<float>(b.width)), c.width) << p.handle;
        }
    }
}

// While ads are on the game's canvases lay out below the strip; switched off, a banner on
// screen goes and the canvases take the whole screen again. The ads' own canvas always has
// all of it.
TEST_F(OverlayTest, TheStripKeepsTheTopFromTheGameUntilAdsAreSwitchedOff) {
    world.LoadSceneFromJson(
        "Game", {{"objects",
                  {{{"name", "GameCanvas"},
                    {"components",
                     {{{"type", "Canvas"}, {"matchWidthOrHeight", 0.5}}, {{"type", "RectTransform"}}}}}}}});
    Canvas* game = GameObject::Find("/GameCanvas")->GetComponent<Canvas>();
    auto banner = AdMob().CreateBannerView(kUnit, AdSize::Banner(), AdPosition::TopRight);
    banner->LoadAd({});
    Run(1.1);
    ASSERT_EQ(net->banners().size(), 1u);
    EXPECT_EQ(Screen::topInset, 50);
    // 720 less the 50 inset; the ads' own canvas below keeps 720.
    EXPECT_FLOAT_EQ(game->size().y, 670);
    EXPECT_FLOAT_EQ(Overlay()->GetComponent<Canvas>()->size().y, 720);
    Transform* shown = Overlay()->transform()->Find("Banner 1");
    ASSERT_NE(shown, nullptr);
    Rect r = shown->gameObject()->GetComponent<RectTransform>()->screenRect();
    // Screen y counts up from the bottom: 670 plus the banner's 50 reaches the top edge at 720.
    // LayOutTop counts down from the top instead.
    EXPECT_FLOAT_EQ(r.y, 670) << "the banner sits in the strip";
    EXPECT_FLOAT_EQ(r.x + r.width, 1280);

    AdsServices::adsOn = false;
    Frames(2);
    // Switched back on before the checks, with no frame between, so they still see the state left
    // by the two frames with ads off.
    AdsServices::adsOn = true;
    EXPECT_EQ(Screen::topInset, 0);
    EXPECT_FLOAT_EQ(game->size().y, 720);
    EXPECT_EQ(Overlay()->transform()->Find("Banner 1"), nullptr) << "no banner drawn with ads off";
    EXPECT_FALSE(net->PlayerClickBanner(0));
}

}  // namespace
