// The shipped menu scenes as a player meets them, through the headless runner: the quit
// question on the main menu, locks that hide what they cover, the lucky number, the skin
// turntable showing what it chooses, and the shop's message box and pages.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/game/headless_run.h"

namespace {

using Json = nlohmann::json;
using gametest::Active;
using gametest::Component;
using gametest::Object;

struct MenuScreensTest : gametest::HeadlessRun {
    MenuScreensTest() : HeadlessRun("runscreens") {}
};

std::string Text(const Json& dump, const std::string& path) {
    return Component(dump, path, "Text")["text"];
}
std::string Focus(const Json& dump) {
    const Json& f = dump["ui"]["focus"];
    return f.is_null() ? "" : f.get<std::string>();
}

// Escape on the main menu asks whether to quit (its QUIT button is the back button); NO,
// also Escape, closes the question; YES ends the run.
TEST_F(MenuScreensTest, EscapeOnTheMainMenuAsksWhetherToQuit) {
    ASSERT_EQ(Run("MainMenu",
                  "@310 DUMP:front\n"
                  "@311 tap Escape\n"
                  "@314 DUMP:asking\n"
                  "@315 tap Escape\n"
                  "@318 DUMP:no\n"
                  "@319 tap Escape\n"
                  "@322 click /MenuCanvas/QuitPanel/Box/YesButton\n",
                  400),
              0)
        << Log();
    EXPECT_FALSE(Active(Dump("front"), "/MenuCanvas/QuitPanel"));
    Json asking = Dump("asking");
    EXPECT_TRUE(Active(asking, "/MenuCanvas/QuitPanel"));
    EXPECT_EQ(Focus(asking), "/MenuCanvas/QuitPanel/Box/NoButton");
    EXPECT_FALSE(Active(Dump("no"), "/MenuCanvas/QuitPanel"));
    EXPECT_EQ(Dump("no")["scenes"][0]["name"], "MainMenu");
    EXPECT_EQ(Dump("end")["frame"], 322) << "YES ends the game";
}

// A lock over a button with its own caption is opaque, so the caption underneath does not
// show through it: no doubled level numbers, no SELECT under LOCKED.
TEST_F(MenuScreensTest, LocksHideTheCaptionsTheyCover) {
    ASSERT_EQ(Run("LevelSelection", "@2 DUMP:levels\n", 3), 0) << Log();
    ASSERT_EQ(Run("DinoSelection",
                  "@60 click /SelectionCanvas/NextButton\n"
                  "@62 DUMP:turntable\n",
                  63),
              0)
        << Log();
    Json levels = Dump("levels"), turntable = Dump("turntable");
    for (int n = 2; n <= 10; ++n) {
        const std::string lock = "/LevelCanvas/Grid/Level" + std::to_string(n) + "/Lock";
        EXPECT_TRUE(Active(levels, lock));
        EXPECT_EQ(Component(levels, lock, "Image")["drawColor"][3], 1) << lock;
    }
    EXPECT_TRUE(Active(turntable, "/SelectionCanvas/LockImage1"));
    for (const char* lock : {"/SelectionCanvas/LockImage1", "/SelectionCanvas/LockImage2"})
        EXPECT_EQ(Component(turntable, lock, "Image")["drawColor"][3], 1) << lock;
}

// Space on the lucky-number game shows the number on the game itself.
TEST_F(MenuScreensTest, SpaceShowsTheLuckyNumber) {
    ASSERT_EQ(Run("Widgets",
                  "@310 click /WidgetCanvas/wMainMenu/MiniGameButton\n"
                  "@338 DUMP:before\n"
                  "@340 tap Space\n"
                  "@342 DUMP:drawn\n",
                  343),
              0)
        << Log();
    EXPECT_EQ(Text(Dump("before"), "/WidgetCanvas/wMiniGame/Number"), "");
    Json drawn = Dump("drawn");
    EXPECT_TRUE(Object(drawn, "/WidgetCanvas/wMiniGame/Number")["activeInHierarchy"]);
    const std::string shown = Text(drawn, "/WidgetCanvas/wMiniGame/Number");
    ASSERT_EQ(shown.rfind("Your Lucky # ", 0), 0u) << shown;
    const int number = std::stoi(shown.substr(13));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 98);
}

// The turntable chooses the dilophosaurus's skin: each model wears the skin of its index,
// its name is shown, and the skin chosen is the one the dilophosaurus wears in the level.
TEST_F(MenuScreensTest, TheTurntableShowsTheSkinsItChooses) {
    ASSERT_EQ(Run("DinoSelection",
                  "@0 prefs UnlockLevel3 3\n"
                  "@0 prefs UnlockLevel6 6\n"
                  "@30 ads close\n"
                  "@58 DUMP:skin0\n"
                  "@60 click /SelectionCanvas/NextButton\n"
                  "@118 DUMP:skin1\n"
                  "@120 click /SelectionCanvas/NextButton\n"
                  "@178 DUMP:skin2\n"
                  "@180 click /SelectionCanvas/PrevButton\n"
                  "@240 click /SelectionCanvas/SelectButton\n"
                  "@250 ads close\n"
                  "@260 click /LevelCanvas/Grid/Level1/Button\n"
                  "@290 DUMP:level\n",
                  291),
              0)
        << Log();
    const char* const models[] = {"/ModelForest", "/ModelCanyon", "/ModelRiver"};
    const char* const names[] = {"FOREST GREEN", "CANYON ORANGE", "RIVER BLUE"};
    for (int i = 0; i < 3; ++i) {
        Json shown = Dump("skin" + std::to_string(i));
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(Active(shown, models[m]), m == i) << "skin " << i << " " << models[m];
        const Json& body = Component(shown, models[i], "SkinnedMeshRenderer");
        EXPECT_EQ(body["materialProperties"][0]["mainTexture"],
                  "dinos/dilo/skins/skin" + std::to_string(i) + ".png")
            << models[i];
        EXPECT_EQ(Text(shown, "/SelectionCanvas/SkinName"), names[i]);
    }
    Json level = Dump("level");
    ASSERT_EQ(level["scenes"][0]["name"], "GamePlay") << Log();
    EXPECT_EQ(level["signals"]["DinoSelection.skinCounter"], 1);
    EXPECT_EQ(Component(level, "/Dilo", "SkinnedMeshRenderer")["materialProperties"][0]["mainTexture"],
              "dinos/dilo/skins/skin1.png");
}

// The shop's message box shows its watch-video button only with "not enough money", and the
// dinosaur on show is back on its stage after the pages are swiped away and back.
TEST_F(MenuScreensTest, ShopMessageBoxAndPages) {
    const std::string gun2 = "/MenuCanvas/Shop/Pages/Dinos/Gun2";
    ASSERT_EQ(Run("Menu",
                  "@0 prefs TOTAL_STARS 100\n"
                  "@10 click /MenuCanvas/MainPanel/PlayButton\n"
                  "@12 ads close\n"
                  "@20 click /MenuCanvas/Shop/NextButton\n"
                  "@24 DUMP:stage\n"
                  "@25 click " +
                      gun2 +
                      "/Buy/BuyButton\n"
                      "@27 DUMP:poor\n"
                      "@28 click /MenuCanvas/Shop/Dialogue/Box/CloseButton\n"
                      "@29 prefs TOTAL_STARS 10000\n"
                      "@30 click " +
                      gun2 +
                      "/Buy/BuyButton\n"
                      "@32 DUMP:bought\n"
                      "@33 click /MenuCanvas/Shop/Dialogue/Box/CloseButton\n"
                      "@34 set /GameManager GameManager.selectedGun 0\n"
                      "@35 click /MenuCanvas/Shop/StartMissionButton\n"
                      "@37 DUMP:nodino\n"
                      "@38 click /MenuCanvas/Shop/Dialogue/Box/CloseButton\n"
                      "@40 click /MenuCanvas/Shop/SwipeLeftButton\n"
                      "@60 DUMP:away\n"
                      "@70 click /MenuCanvas/Shop/SwipeRightButton\n"
                      "@100 DUMP:back\n",
                  101),
              0)
        << Log();
    const std::string video = "/MenuCanvas/Shop/Dialogue/WatchVideoButton";
    // The dump lists an object's children in their order, each after its parent.
    std::vector<std::string> children;
    const Json stage = Dump("stage");
    for (const Json& o : stage["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("/MenuCanvas/Shop/Dialogue/", 0) == 0 && path.find('/', 26) == std::string::npos)
            children.push_back(path);
    }
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children[1], video) << "the message box's child 1 is its watch-video button";
    Json poor = Dump("poor"), bought = Dump("bought"), nodino = Dump("nodino");
    EXPECT_EQ(Text(poor, "/MenuCanvas/Shop/Dialogue/Box/Text"), "Not enough money. watch video to get some!");
    EXPECT_TRUE(Active(poor, video));
    EXPECT_EQ(Text(bought, "/MenuCanvas/Shop/Dialogue/Box/Text"), "Bought Sucessfully");
    EXPECT_FALSE(Active(bought, video));
    EXPECT_EQ(Text(nodino, "/MenuCanvas/Shop/Dialogue/Box/Text"), "You must select a dino to start mission");
    EXPECT_FALSE(Active(nodino, video));

    const std::string model = gun2 + "/ModelComp";
    const Json onStage = Object(stage, model)["position"], away = Object(Dump("away"), model)["position"],
               back = Object(Dump("back"), model)["position"];
    EXPECT_GT(std::abs(away[0].get<float>() - onStage[0].get<float>()), 100)
        << "it slides away with its page";
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(back[axis].get<float>(), onStage[axis].get<float>(), 1e-3) << "axis " << axis;
}

}  // namespace
