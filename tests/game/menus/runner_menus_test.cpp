// The game's front door played as a player would, through the headless runner: every step
// is a click through the UI event system, and the save folder is read back at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/runner.h"
#include "platform/prefs/prefs_store.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct RunnerMenusTest : ::testing::Test {
    fs::path dir;

    RunnerMenusTest() {
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        dir =
            fs::path(tmp ? tmp : "/tmp") / ("runmenus_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Runs `scene` headless with the script, where "DUMP:name" stands for a dump file.
    int Run(const std::string& scene, std::string script, long long frames) {
        for (size_t at; (at = script.find("DUMP:")) != std::string::npos;) {
            size_t end = script.find('\n', at);
            std::string name = script.substr(at + 5, end - at - 5);
            script.replace(at, end - at, "dump " + (dir / (name + ".json")).string());
        }
        std::ofstream(dir / "run.script") << script;
        saurhunt::Options o;
        o.headless = true;
        o.scene = scene;
        o.frames = frames;
        o.script = (dir / "run.script").string();
        o.dump = (dir / "end.json").string();
        o.log = (dir / "run.log").string();
        o.saveDir = (dir / "save").string();
        return saurhunt::Run(o);
    }
    Json Dump(const std::string& name) const {
        std::ifstream in(dir / (name + ".json"));
        return Json::parse(in);
    }
    std::string Log() const {
        std::stringstream s;
        s << std::ifstream(dir / "run.log").rdbuf();
        return s.str();
    }
    std::map<std::string, int> SaveFile() const {
        auto store = engine::SqlitePrefsStore::Open((dir / "save").string());
        return store ? store->All() : std::map<std::string, int>{};
    }
};

const Json& Object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return o;
    throw std::runtime_error("no object " + path + " in the dump");
}
bool Active(const Json& dump, const std::string& path) {
    return Object(dump, path)["activeSelf"].get<bool>();
}
const Json& Component(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& c : Object(dump, path)["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + path);
}
std::string Scene(const Json& dump) {
    return dump["scenes"][0]["name"];
}

// Main menu -> turntable (a locked model and back) -> level selection -> level 1 won ->
// menu scene -> shop: buy and equip -> level selection again, where level 2 is now open.
TEST_F(RunnerMenusTest, FrontDoorToALevelAndBackThroughTheShop) {
    const std::string script =
        "@0 prefs TOTAL_STARS 9900\n"
        // The loading cover takes clicks for its first five seconds.
        "@100 click /MenuCanvas/PlayButton\n"
        "@100 DUMP:cover\n"
        "@330 click /MenuCanvas/PlayButton\n"
        "@340 ads close\n"
        "@420 click /SelectionCanvas/NextButton\n"
        "@480 DUMP:locked\n"
        "@481 click /SelectionCanvas/SelectButton\n"
        "@540 click /SelectionCanvas/PrevButton\n"
        "@620 DUMP:open\n"
        "@621 click /SelectionCanvas/SelectButton\n"
        "@630 DUMP:levels\n"
        "@631 ads close\n"
        "@640 click /LevelCanvas/Grid/Level2/Button\n"
        "@650 click /LevelCanvas/Grid/Level1/Button\n"
        "@700 DUMP:play\n"
        "@700 set /GameUI/Panel GamePlayPanel.animalsToKill 2\n"
        "@706 click /GameUI/Complete/Box/NextButton\n"
        "@710 DUMP:menu\n"
        "@712 click /MenuCanvas/MainPanel/PlayButton\n"
        "@714 DUMP:shop\n"
        "@716 click /MenuCanvas/Shop/NextButton\n"
        "@717 click /MenuCanvas/Shop/Pages/Dinos/Gun2/Buy/BuyButton\n"
        "@718 DUMP:bought\n"
        "@719 click /MenuCanvas/Shop/Dialogue/Box/CloseButton\n"
        "@720 click /MenuCanvas/Shop/Pages/Dinos/Gun2/Owned/EquipButton\n"
        "@720 DUMP:equipped\n"
        "@721 click /MenuCanvas/Shop/StartMissionButton\n"
        "@730 DUMP:again\n";
    ASSERT_EQ(Run("MainMenu", script, 735), 0) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("/MenuCanvas/PlayButton is blocked by /MenuCanvas/LoadingPanel"), std::string::npos);
    EXPECT_NE(log.find("/SelectionCanvas/SelectButton is blocked by /SelectionCanvas/LockImage1"),
              std::string::npos);
    EXPECT_NE(log.find("/LevelCanvas/Grid/Level2/Button is blocked by /LevelCanvas/Grid/Level2/Lock"),
              std::string::npos);

    Json cover = Dump("cover"), locked = Dump("locked"), open = Dump("open"), levels = Dump("levels");
    EXPECT_EQ(Scene(cover), "MainMenu");
    EXPECT_EQ(Scene(locked), "DinoSelection");
    EXPECT_EQ(Component(locked, "/DinoSelection", "DinoSelection")["counter"], 1);
    EXPECT_TRUE(Active(locked, "/SelectionCanvas/LockImage1"));
    EXPECT_EQ(Component(open, "/DinoSelection", "DinoSelection")["counter"], 0);
    EXPECT_FALSE(Active(open, "/SelectionCanvas/LockImage1"));
    EXPECT_EQ(Scene(levels), "LevelSelection");
    EXPECT_EQ(levels["signals"]["DinoSelection.skinCounter"], 0);
    EXPECT_TRUE(Active(levels, "/LevelCanvas/Grid/Level2/Lock"));

    Json play = Dump("play"), menu = Dump("menu");
    EXPECT_EQ(Scene(play), "GamePlay");
    EXPECT_EQ(play["prefs"]["LevelNumber"], 1);
    EXPECT_EQ(Scene(menu), "Menu");
    EXPECT_TRUE(menu["signals"]["LevelSelection.Complete"]);
    EXPECT_EQ(menu["prefs"]["TOTAL_STARS"], 10000);

    EXPECT_EQ(Component(Dump("shop"), "/MenuCanvas/Shop/CoinsBadge/Value", "Text")["text"], "10000");
    Json bought = Dump("bought"), equipped = Dump("equipped"), again = Dump("again");
    EXPECT_EQ(Component(bought, "/MenuCanvas/Shop/Dialogue/Box/Text", "Text")["text"], "Bought Sucessfully");
    EXPECT_EQ(Component(bought, "/MenuCanvas/Shop/CoinsBadge/Value", "Text")["text"], "0");
    EXPECT_TRUE(Active(bought, "/MenuCanvas/Shop/Pages/Dinos/Gun2/Owned"));
    EXPECT_FALSE(Active(bought, "/MenuCanvas/Shop/Pages/Dinos/Gun2/Buy"));
    EXPECT_EQ(
        Component(equipped, "/MenuCanvas/Shop/Pages/Dinos/Gun2/Owned/EquipButton/Label", "Text")["text"],
        "CONFIRMED");
    EXPECT_EQ(Component(equipped, "/GameManager", "GameManager")["selectedGun"], 2);

    // Back in level selection the won level's successor is stored and its lock goes.
    EXPECT_EQ(Scene(again), "LevelSelection");
    EXPECT_FALSE(again["signals"]["LevelSelection.Complete"]);
    EXPECT_FALSE(Active(again, "/LevelCanvas/Grid/Level2/Lock"));
    EXPECT_TRUE(Active(again, "/LevelCanvas/Grid/Level3/Lock"));

    std::map<std::string, int> save = SaveFile();
    EXPECT_EQ(save["TOTAL_STARS"], 0);
    EXPECT_EQ(save["IS_LOCKED_GUN1"], 1);
    EXPECT_EQ(save["IS_LOCKED_GUN2"], 1);
    EXPECT_EQ(save["IS_LOCKED_GUN3"], 0);
    EXPECT_EQ(save["UnlockLevel2"], 2);
    EXPECT_EQ(save["LevelNumber"], 1);
}

}  // namespace
