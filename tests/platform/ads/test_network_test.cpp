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

const std::string kUnit = "ca-app-pub-3940256099942544/1033173712";

// The json text has to be well-formed, because Json::parse runs before ParseTestAdSettings and a
// syntax error would never reach the checks under test. The fragment is whatever the error message
// must contain besides the file name.
struct BadSettings {
    std::string json;
    std::string fragment;
};
class SettingsTest : public ::testing::TestWithParam<BadSettings> {};

TEST_P(SettingsTest, ABadValueNamesTheFileAndTheField) {
    try {
        // The path is only a label for the message here: the settings come from the parsed text,
        // and a caller with a real file passes its path in the same way.
        ParseTestAdSettings(Json::parse(GetParam().json), "ads/x.json");
        // FAIL records the failure and returns from the test; it throws nothing that the catch
        // below could mistake for the expected error.
        FAIL() << "accepted " << GetParam().json;
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("ads/x.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
    }
}

// A rate of 1.5 lies above the range, while "fillrate" carries a value that would be valid, so
// there it is the spelling that is refused. A nested mistake is named by its whole path, and an
// array at the top has no field to name, so its message gives the expected kind instead.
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
    // One unit entry is split over two maps, loadRules and showRules, both keyed by the unit id.
    TestAdSettings s =
        ParseTestAdSettings(Json::parse(R"({"units": {"u": {"load": "timeout", "show": "skip"}}})"), "x");
    EXPECT_EQ(s.loadRules.at("u"), TestLoadOutcome::Timeout);
    EXPECT_EQ(s.showRules.at("u"), TestShowOutcome::Skip);
}

TEST(AdsServices, AMissingOrDamagedSettingsFileIsOneLogLineAndNothingFills) {
    // A std::string must not be built from a null pointer, so the variable is tested before it is
    // used.
    std::string dir = std::getenv("SAURHUNT_TEST_TMP") ? std::getenv("SAURHUNT_TEST_TMP") : "/tmp";
    std::string damaged = dir + "/damaged_ad_settings.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the settings are read. It breaks off after the colon: the file opens but does not parse.
    std::ofstream(damaged) << "{\"fillRate\": ";
    for (const std::string& path : {std::string("ads/no_such_file.json"), damaged}) {
        World world;
        world.LoadSceneFromJson("AdTest", {{"objects", Json::array()}});
        // The path is static and outlives the World, so it is put back for later tests. The log
        // line must name the replaced path, which means the settings have to be read between the
        // two assignments.
        std::string saved = AdsServices::settingsPath;
        AdsServices::settingsPath = path;
        LogCapture cap;
        auto ad = world.GetSystem<AdsServices>().AdMob().CreateInterstitialAd(kUnit);
        AdsServices::settingsPath = saved;
        bool failed = false;
        // Subscribed before LoadAd, so the failure cannot arrive unheard.
        ad->OnAdFailedToLoad.Subscribe([&](const AdError& e) { failed = e.code == AdErrorCode::NoFill; });
        ad->LoadAd({});
        for (int i = 0; i < 120; ++i) world.Step(adtest::kDt);
        // An ASSERT, because the checks below index the first line.
        ASSERT_EQ(cap.Lines().size(), 1u) << path;
        // With a start position of 0, rfind can match only at index 0, so this is a "starts with"
        // test.
        EXPECT_EQ(cap.Lines()[0].rfind("Ads disabled: ", 0), 0u) << cap.Lines()[0];
        EXPECT_NE(cap.Lines()[0].find(path), std::string::npos) << cap.Lines()[0];
        EXPECT_TRUE(failed) << path;
    }
}

// Which of 20 loads fill at a fill rate of one half.
std::string FillPattern(uint32_t seed) {
    TestAdSettings s = adtest::QuickSettings();
    s.fillRate = 0.5;
    // Deriving from the fixture lets a plain function build as many ad worlds as it needs.
    // TestBody is pure virtual in the gtest base, so it needs a body before the struct can be
    // instantiated.
    struct SeededRun : adtest::AdWorld {
        SeededRun(TestAdSettings s, uint32_t seed) : AdWorld(std::move(s), seed) {}
        void TestBody() override {}
    } run(s, seed);
    std::string pattern(20, '?');
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 20; ++i) {
        ads.push_back(run.AdMob().CreateInterstitialAd(kUnit));
        ads.back()->LoadAd({});
    }
    // Every load is requested before time moves, in the same order on each call, so two calls can
    // differ only by their seed.
    run.Run(1.1);
    // Position i belongs to the i-th request, so equal strings mean the same loads filled, not
    // merely the same number of them.
    for (int i = 0; i < 20; ++i) pattern[i] = ads[i]->IsLoaded() ? 'F' : '-';
    return pattern;
}

TEST(TestAdNetwork, ARunRepeatsExactlyUnderItsSeed) {
    std::string first = FillPattern(11);
    EXPECT_EQ(first, FillPattern(11));
    // A pattern all of one letter would repeat without proving anything about the draws. For 20
    // independent draws at one half that has a chance of 2 in 2^20, about one in 524,000.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

struct OverlayTest : adtest::AdWorld {
    // Member initialisers run before the constructor body, so these hold the size from before
    // SetSize. The destructor restores it, as Screen is shared by all tests in the process.
    int savedW = Screen::width, savedH = Screen::height;
    OverlayTest() { Screen::SetSize(1280, 720); }
    ~OverlayTest() override { Screen::SetSize(savedW, savedH); }
    GameObject* Overlay() { return GameObject::Find("/TestAdOverlay"); }
};

TEST_F(OverlayTest, AFullScreenAdIsDrawnOnTopMarkedAsATestAdAndTakesEveryTouch) {
    // Anchors from 0,0 to 1,1 with a zero sizeDelta stretch the button over its whole parent, so
    // the game would take a touch at any point the test tries.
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
    // Loading alone must not take touches; this is also the state that the last check expects
    // back.
    EXPECT_EQ(EventSystem::Current().Raycast({640, 360}).object->name, "Button");
    // Wait keeps the ad up until the test acts as the player, and it has to be set before Show to
    // apply to it.
    net->SetNextShow("*", TestShowOutcome::Wait);
    ad->Show();
    Frames(1);
    GameObject* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetComponent<Canvas>()->sortingOrder, TestAdOverlay::kSortingOrder);
    UIRaycastHit hit = EventSystem::Current().Raycast({640, 360});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit.object->transform()->IsChildOf(overlay->transform())) << hit.object->name;
    // A point near the corner shows that the ad covers the screen and not just its middle.
    EXPECT_TRUE(EventSystem::Current().Raycast({5, 5}).object->transform()->IsChildOf(overlay->transform()));
    bool marked = false;
    // This searches every Text in the world, but the game scene above has none, so a match can
    // come only from the ad.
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

}  // namespace
