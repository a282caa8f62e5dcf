// The autoplay bot through the runner: what its options take and refuse; the short bot path
// CI runs (level 1 with each dinosaur from a fresh save, through the menus, the shop's
// rewarded videos, buy and equip); a bot level replayed from its recording to the same dump;
// the same game with the sound cues on; and the clear stop on a level the save has not
// unlocked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/runner.h"
#include "platform/core/application.h"
#include "platform/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct AutoplayTest : ::testing::Test {
    fs::path dir;
    std::string out, err;

    AutoplayTest() {
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        dir =
            fs::path(tmp ? tmp : "/tmp") / ("autoplay_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    int Run(std::vector<std::string> args) {
        saurhunt::Options o;
        auto e = saurhunt::ParseOptions(args, o);
        EXPECT_FALSE(e.has_value()) << *e;
        engine::Application::ResetQuit();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int rc = saurhunt::Run(o);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return rc;
    }
    std::string File(const std::string& name) const {
        std::stringstream s;
        s << std::ifstream(dir / name, std::ios::binary).rdbuf();
        return s.str();
    }
    json Dump(const std::string& name) const { return json::parse(File(name)); }
    std::string P(const std::string& name) const { return (dir / name).string(); }
};

TEST(AutoplayOptions, TakeDinosaursAndLevelsAndRefuseWhatCannotBePlayed) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
        std::string dinos, levels;
    };
    const Case cases[] = {
        {{"--autoplay"}, "", "dilo_cs,comp_cs,rex_cs", "1-10"},
        {{"--autoplay-dino", "rex_cs"}, "", "rex_cs", "1-10"},
        {{"--autoplay", "--autoplay-dino", "comp_cs,dilo_cs"}, "", "comp_cs,dilo_cs", "1-10"},
        {{"--autoplay-dino", "all", "--autoplay-levels", "4"}, "", "dilo_cs,comp_cs,rex_cs", "4-4"},
        {{"--autoplay-levels", "2-7"}, "", "dilo_cs,comp_cs,rex_cs", "2-7"},
        {{"--autoplay-dino", "raptor"}, "--autoplay-dino takes dilo_cs, comp_cs or rex_cs", "", ""},
        {{"--autoplay-dino", "dilo_cs,"}, "--autoplay-dino takes", "", ""},
        {{"--autoplay-levels", "0"}, "--autoplay-levels takes a level from 1 to 10", "", ""},
        {{"--autoplay-levels", "3-11"}, "--autoplay-levels takes", "", ""},
        {{"--autoplay-levels", "7-2"}, "--autoplay-levels takes", "", ""},
        {{"--autoplay-levels", "1-"}, "--autoplay-levels takes", "", ""},
        {{"--autoplay", "--scene", "GamePlay"}, "leave out --script and --scene", "", ""},
        {{"--autoplay", "--script", "x.txt"}, "leave out --script and --scene", "", ""},
        {{"--replay", "r.rec", "--autoplay"}, "runs the recorded bot again", "", ""},
    };
    for (const Case& c : cases) {
        saurhunt::Options o;
        auto error = saurhunt::ParseOptions(c.args, o);
        std::string line = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        if (c.error.empty()) {
            ASSERT_FALSE(error.has_value()) << line << ": " << *error;
            EXPECT_TRUE(o.autoplay.on) << line;
            EXPECT_EQ(o.autoplay.DinosText(), c.dinos) << line;
            EXPECT_EQ(o.autoplay.LevelsText(), c.levels) << line;
        } else {
            ASSERT_TRUE(error.has_value()) << line;
            EXPECT_NE(error->find(c.error), std::string::npos) << line << ": " << *error;
        }
    }
}

// From a fresh save: level 1 won with the owned dilo_cs; the other two bought in the shop
// with coins from rewarded videos (no more videos than the price needs), equipped, and
// played; and round through the menu to the level selection once more at the end.
TEST_F(AutoplayTest, PlaysLevelOneWithEachDinosaurThroughTheMenusAndTheShop) {
    ASSERT_EQ(Run({"--headless", "--autoplay", "--autoplay-levels", "1", "--save-dir", P("save"), "--dump",
                   P("end.json")}),
              0)
        << out << err;
    const json end = Dump("end.json");
    const json& bot = end["autoplay"];
    EXPECT_TRUE(bot["finished"]);
    EXPECT_FALSE(bot.contains("failure"));
    ASSERT_EQ(bot["played"].size(), 3u) << bot.dump(1);
    const char* dinos[] = {"dilo_cs", "comp_cs", "rex_cs"};
    for (int i = 0; i < 3; ++i) {
        const json& l = bot["played"][i];
        EXPECT_EQ(l["dino"], dinos[i]);
        EXPECT_EQ(l["level"], 1);
        EXPECT_EQ(l["result"], "won");
        EXPECT_EQ(l["preyEaten"], 2);
        EXPECT_EQ(l["quota"], 2);
        EXPECT_GT(l["timeLeft"].get<float>(), 0);
        EXPECT_LT(l["timeLeft"].get<float>(), 500);
        EXPECT_GT(l["health"].get<float>(), 0.01f);
        // Each summary line is printed as the level ends.
        EXPECT_NE(out.find(l["line"].get<std::string>() + "\n"), std::string::npos) << out;
    }
    EXPECT_NE(out.find("autoplay: level 1 comp_cs won, "), std::string::npos) << out;
    EXPECT_EQ(end["scenes"][0]["name"], "LevelSelection");

    auto store = engine::SqlitePrefsStore::Open(P("save"));
    ASSERT_TRUE(store);
    std::map<std::string, int> save = store->All();
    EXPECT_EQ(save["IS_LOCKED_GUN2"], 1);
    EXPECT_EQ(save["IS_LOCKED_GUN3"], 1);
    EXPECT_EQ(save["UnlockLevel2"], 2);
    EXPECT_EQ(save["UnlockLevel3"], 0);
    // 3 levels pay 300; ten videos pay the 20000 the two dinosaurs cost.
    EXPECT_EQ(save["TOTAL_STARS"], 300);
    EXPECT_EQ(bot["played"][2]["coins"], 300);
}

// With ads switched off the bot plays the whole game with the dilophosaurus, and no network
// is asked for anything: no ad fills, no banner or full-screen ad shows, no reward is paid.
TEST_F(AutoplayTest, WithAdsOffTheDilophosaurusPlaysLevelsOneToTenAndNoAdShows) {
    ASSERT_EQ(Run({"--headless", "--autoplay", "--autoplay-dino", "dilo_cs", "--ads", "off", "--dump",
                   P("end.json")}),
              0)
        << out << err;
    const json end = Dump("end.json");
    const json& bot = end["autoplay"];
    EXPECT_TRUE(bot["finished"]);
    ASSERT_EQ(bot["played"].size(), 10u) << bot.dump(1);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(bot["played"][i]["level"], i + 1);
        EXPECT_EQ(bot["played"][i]["result"], "won") << i + 1;
    }
    const json& ads = end["ads"];
    EXPECT_FALSE(ads["serving"]);
    EXPECT_GT(ads["refusedLoads"].get<int>(), 30) << "every scene's requests answered no fill";
    EXPECT_EQ(ads["showsStarted"], 0);
    EXPECT_EQ(ads["rewardsGranted"], 0);
    EXPECT_EQ(ads["banners"], json::array());
    EXPECT_TRUE(ads["fullScreen"].is_null());
    for (const json& ad : ads["admob"]["ads"])
        EXPECT_NE(ad.get<std::string>().find("failed to load"), std::string::npos) << ad;
    for (const auto& [id, state] : ads["vendra"]["placements"].items())
        EXPECT_EQ(state, "failed: NO_FILL") << id;
    EXPECT_EQ(ads["vendra"]["banner"]["shown"], false);
}

// The bot's inputs are the program's own: the recording keeps the bot's plan, and the
// replay runs the bot again to the same world, byte for byte.
TEST_F(AutoplayTest, ABotLevelReplaysFromItsRecordingToTheSameDump) {
    ASSERT_EQ(Run({"--headless", "--autoplay", "--autoplay-dino", "comp_cs", "--autoplay-levels", "1",
                   "--seed", "7", "--record", P("bot.rec"), "--dump", P("played.json")}),
              0)
        << out << err;
    const json header = json::parse(File("bot.rec").substr(0, File("bot.rec").find('\n')));
    EXPECT_EQ(header["autoplay"], json({{"dinos", "comp_cs"}, {"levels", "1-1"}}));
    ASSERT_EQ(Run({"--replay", P("bot.rec"), "--dump", P("replayed.json")}), 0) << out << err;
    const std::string played = File("played.json");
    EXPECT_EQ(Dump("played.json")["autoplay"]["played"][0]["result"], "won");
    EXPECT_EQ(File("replayed.json"), played);
}

// The sound cues only show the level: the bot with them on plays levels 1 to 3 to the same
// world as with them off, but for the markers themselves.
TEST_F(AutoplayTest, WithSoundCuesOnTheBotPlaysTheSameGame) {
    auto withoutMarkers = [](json dump) {
        json kept = json::array();
        for (const json& o : dump["objects"])
            if (o["path"].get<std::string>().rfind("/GameUI/InPlay/SoundCues", 0) != 0) kept.push_back(o);
        dump["objects"] = kept;
        return dump;
    };
    for (const char* cues : {"off", "on"})
        ASSERT_EQ(Run({"--headless", "--autoplay", "--autoplay-dino", "dilo_cs", "--autoplay-levels", "1-3",
                       "--set", std::string("soundCues=") + cues, "--dump", P(std::string(cues) + ".json")}),
                  0)
            << out << err;
    const json off = Dump("off.json"), on = Dump("on.json");
    ASSERT_EQ(off["autoplay"]["played"].size(), 3u);
    EXPECT_EQ(on["autoplay"], off["autoplay"]);
    EXPECT_EQ(withoutMarkers(on), withoutMarkers(off));
}

// A run with ads off is replayed with ads off: the networks' answers are part of its world.
TEST_F(AutoplayTest, ARunWithAdsOffReplaysWithThemOff) {
    ASSERT_EQ(Run({"--headless", "--scene", "GamePlay", "--frames", "150", "--ads", "off", "--record",
                   P("off.rec"), "--dump", P("played.json")}),
              0)
        << out << err;
    const json header = json::parse(File("off.rec").substr(0, File("off.rec").find('\n')));
    EXPECT_EQ(header["ads"], false);
    ASSERT_EQ(Run({"--replay", P("off.rec"), "--dump", P("replayed.json")}), 0) << out << err;
    EXPECT_FALSE(Dump("replayed.json")["ads"]["serving"]);
    EXPECT_EQ(File("replayed.json"), File("played.json"));
}

TEST_F(AutoplayTest, ALevelTheSaveHasNotUnlockedStopsTheBotWithTheReason) {
    EXPECT_EQ(Run({"--headless", "--autoplay", "--autoplay-dino", "dilo_cs", "--autoplay-levels", "4",
                   "--dump", P("end.json")}),
              1);
    EXPECT_NE(
        err.find("saurhunt: autoplay gave up: level 4 is locked in this save: play the levels before it "
                 "(--autoplay-levels 1-4)"),
        std::string::npos)
        << err;
    const json bot = Dump("end.json")["autoplay"];
    EXPECT_FALSE(bot["finished"]);
    EXPECT_TRUE(bot["played"].empty());
    EXPECT_EQ(Dump("end.json")["scenes"][0]["name"], "LevelSelection");
}

}  // namespace
