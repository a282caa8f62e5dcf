// The game's front door played as a player would, through the headless runner: every step
// is a click through the UI event system, and the save folder is read back at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/game/headless_run.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The runner is given a name of its own for these tests. Run plays a script, after which Log, Dump
// and SaveFile read what it left behind.
struct RunnerMenusTest : gametest::HeadlessRun {
    RunnerMenusTest() : HeadlessRun("runmenus") {}
};

using gametest::Active;
using gametest::Component;
using gametest::Object;
// Reads the first scene of a dump, so it suits moments when a single scene is loaded.
std::string Scene(const Json& dump) {
    return dump["scenes"][0]["name"];
}

// Main menu -> turntable (a locked model and back) -> level selection -> level 1 won ->
// menu scene -> shop: buy and equip -> level selection again, where level 2 is now open.
TEST_F(RunnerMenusTest, FrontDoorToALevelAndBackThroughTheShop) {
    // A script line is a frame number and a command. The waits matter: the turntable ignores a
    // step while a model is running in, and an ad has to be closed before the next screen takes
    // clicks. The clicks at 100, 481 and 640 are meant to hit a cover. The player starts with 9900
    // coins, 100 short of the price, so the purchase works only if winning level 1 pays the rest.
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
    // The run goes five frames past the last dump at 730. The assertion stops the test here,
    // because the dumps below mean nothing if the run failed.
    ASSERT_EQ(Run("MainMenu", script, 735), 0) << Log();
    const std::string log = Log();
    // A blocked click is logged with the object that covered it. Looking for that line proves the
    // click was aimed at the button and stopped by the cover, which an unchanged scene alone would
    // not show.
    EXPECT_NE(log.find("/MenuCanvas/PlayButton is blocked by /MenuCanvas/LoadingPanel"), std::string::npos);
    EXPECT_NE(log.find("/SelectionCanvas/SelectButton is blocked by /SelectionCanvas/LockImage1"),
              std::string::npos);
    EXPECT_NE(log.find("/LevelCanvas/Grid/Level2/Button is blocked by /LevelCanvas/Grid/Level2/Lock"),
              std::string::npos);

    Json cover = Dump("cover"), locked = Dump("locked"), open = Dump("open"), levels = Dump("levels");
    EXPECT_EQ(Scene(cover), "MainMenu");
    EXPECT_EQ(Scene(locked), "DinoSelection");
    // Counter 1 is the second model, whose lock image covers the select button. Going back to
    // counter 0 removes the image, and the next select click gets through.
    EXPECT_EQ(Component(locked, "/DinoSelection", "DinoSelection")["counter"], 1);
    EXPECT_TRUE(Active(locked, "/SelectionCanvas/LockImage1"));
    EXPECT_EQ(Component(open, "/DinoSelection", "DinoSelection")["counter"], 0);
    EXPECT_FALSE(Active(open, "/SelectionCanvas/LockImage1"));
    EXPECT_EQ(Scene(levels), "LevelSelection");
    // The model chosen was the first, so skinCounter is 0.
    EXPECT_EQ(levels["signals"]["DinoSelection.skinCounter"], 0);
    EXPECT_TRUE(Active(levels, "/LevelCanvas/Grid/Level2/Lock"));

    Json play = Dump("play"), menu = Dump("menu");
    EXPECT_EQ(Scene(play), "GamePlay");
    EXPECT_EQ(play["prefs"]["LevelNumber"], 1);
    EXPECT_EQ(Scene(menu), "Menu");
    // The win is still pending in the menu scene. The flag is spent only when level selection runs
    // again.
    EXPECT_TRUE(menu["signals"]["LevelSelection.Complete"]);
    // 9900 plus 100 for the won level, exactly the price of the second display.
    EXPECT_EQ(menu["prefs"]["TOTAL_STARS"], 10000);

    EXPECT_EQ(Component(Dump("shop"), "/MenuCanvas/Shop/CoinsBadge/Value", "Text")["text"], "10000");
    Json bought = Dump("bought"), equipped = Dump("equipped"), again = Dump("again");
    EXPECT_EQ(Component(bought, "/MenuCanvas/Shop/Dialogue/Box/Text", "Text")["text"], "Bought Sucessfully");
    EXPECT_EQ(Component(bought, "/MenuCanvas/Shop/CoinsBadge/Value", "Text")["text"], "0");
    // A purchase swaps the two groups of the display: Owned appears and Buy goes.
    EXPECT_TRUE(Active(bought, "/MenuCanvas/Shop/Pages/Dinos/Gun2/Owned"));
    EXPECT_FALSE(Active(bought, "/MenuCanvas/Shop/Pages/Dinos/Gun2/Buy"));
    EXPECT_EQ(
        Component(equipped, "/MenuCanvas/Shop/Pages/Dinos/Gun2/Owned/EquipButton/Label", "Text")["text"],
        "CONFIRMED");
    // The label and the game manager have to agree on the equipped display.
    EXPECT_EQ(Component(equipped, "/GameManager", "GameManager")["selectedGun"], 2);

    // Back in level selection the won level's successor is stored and its lock goes.
    EXPECT_EQ(Scene(again), "LevelSelection");
    // Nine frames after the mission button are enough for both steps, storing the key and hiding
    // the lock one frame later.
    EXPECT_FALSE(again["signals"]["LevelSelection.Complete"]);
    EXPECT_FALSE(Active(again, "/LevelCanvas/Grid/Level2/Lock"));
    // Only the direct successor opens; level 3 still waits for level 2 to be won.
    EXPECT_TRUE(Active(again, "/LevelCanvas/Grid/Level3/Lock"));

    // The map's index operator gives 0 for a key that is absent, so the check on the third display
    // passes whether its key was saved as 0 or not saved.
    std::map<std::string, int> save = SaveFile();
    EXPECT_EQ(save["TOTAL_STARS"], 0);
    // The first display is saved as owned although the script never bought it.
    EXPECT_EQ(save["IS_LOCKED_GUN1"], 1);
    EXPECT_EQ(save["IS_LOCKED_GUN2"], 1);
    EXPECT_EQ(save["IS_LOCKED_GUN3"], 0);
    EXPECT_EQ(save["UnlockLevel2"], 2);
    EXPECT_EQ(save["LevelNumber"], 1);
}

// The dump holds null when nothing has the focus. That becomes an empty string, so a test can
// compare with "" for no focus.
std::string Focus(const Json& dump) {
    const Json& f = dump["ui"]["focus"];
    return f.is_null() ? "" : f.get<std::string>();
}

// The same road with the keyboard and a gamepad only: the focus starts on each screen's main
// button, the arrows skip what a lock covers, Escape closes the ads, Enter and the pad's
// south button press.
TEST_F(RunnerMenusTest, KeysAloneLeadFromTheFrontDoorToALevel) {
    // Most key presses are followed by a dump two or so frames later, when the focus has moved.
    // The first Return comes under the loading cover, the second after it has gone. The pause from
    // 407 to 480 lets the model run in, since the turntable would ignore the step before that.
    // PadSouth presses the focused button as Return does, and PadEast closes the ad as Escape
    // does.
    const std::string script =
        "@100 tap Return\n"
        "@102 DUMP:cover\n"
        "@310 DUMP:front\n"
        "@311 tap Return\n"
        "@330 tap Escape\n"
        "@332 DUMP:turntable\n"
        "@400 tap RightArrow\n"
        "@402 tap Return\n"
        "@404 DUMP:locked\n"
        "@405 tap LeftArrow\n"
        "@407 DUMP:prev\n"
        "@480 tap Return\n"
        "@482 tap RightArrow\n"
        "@484 DUMP:select\n"
        "@485 tap PadSouth\n"
        "@500 tap PadEast\n"
        "@502 DUMP:levels\n"
        "@503 tap RightArrow\n"
        "@505 tap DownArrow\n"
        "@507 DUMP:down\n"
        "@508 tap UpArrow\n"
        "@510 DUMP:up\n"
        "@511 tap Return\n"
        "@530 DUMP:play\n";
    // The dumps are read only after a successful run, which ends two frames after the last of
    // them.
    ASSERT_EQ(Run("MainMenu", script, 532), 0) << Log();

    Json cover = Dump("cover"), front = Dump("front");
    EXPECT_EQ(Scene(cover), "MainMenu") << "Enter under the loading cover presses nothing";
    // While the cover is up no button has the focus, so there is nothing for Return to press.
    EXPECT_EQ(Focus(cover), "");
    EXPECT_EQ(Focus(front), "/MenuCanvas/PlayButton");

    Json turntable = Dump("turntable"), locked = Dump("locked"), prev = Dump("prev"), select = Dump("select");
    EXPECT_EQ(Scene(turntable), "DinoSelection");
    EXPECT_EQ(Focus(turntable), "/SelectionCanvas/SelectButton");
    EXPECT_EQ(Component(locked, "/DinoSelection", "DinoSelection")["counter"], 1);
    EXPECT_TRUE(Active(locked, "/SelectionCanvas/LockImage1"));
    // The button that was pressed keeps the focus, although the lock image has just covered its
    // neighbour.
    EXPECT_EQ(Focus(locked), "/SelectionCanvas/NextButton");
    EXPECT_EQ(Focus(prev), "/SelectionCanvas/PrevButton") << "the covered select button is skipped";
    // Back at the first model the lock image is gone, so the right arrow now stops at the select
    // button it skipped before.
    EXPECT_EQ(Component(select, "/DinoSelection", "DinoSelection")["counter"], 0);
    EXPECT_EQ(Focus(select), "/SelectionCanvas/SelectButton");

    Json levels = Dump("levels"), down = Dump("down"), up = Dump("up");
    EXPECT_EQ(Scene(levels), "LevelSelection");
    // Level 1 has no lock over it and takes the first focus. Down from there finds only covered
    // levels and ends at the back button; up returns.
    EXPECT_EQ(Focus(levels), "/LevelCanvas/Grid/Level1/Button");
    EXPECT_EQ(Focus(down), "/LevelCanvas/BackButton") << "locked levels are passed over";
    EXPECT_EQ(Focus(up), "/LevelCanvas/Grid/Level1/Button");

    Json play = Dump("play");
    EXPECT_EQ(Scene(play), "GamePlay");
    // Level 1 was started by its button, which stored its number.
    EXPECT_EQ(play["prefs"]["LevelNumber"], 1);
}

// The widget stack as the main menu's extras: pushed and popped with the keys, left for the
// main menu and entered again, when its widgets go under the new scene's canvas.
TEST_F(RunnerMenusTest, TheExtrasScreenHoldsTheWidgetStackOnEveryVisit) {
    // The second Escape comes when only the bottom widget is left, so it leaves the screen instead
    // of closing a widget. The next click on Extras waits more than 300 frames after that, as long
    // as the first visit waited for the loading cover.
    const std::string script =
        "@310 click /MenuCanvas/ExtrasButton\n"
        "@315 DUMP:extras\n"
        "@316 tap Return\n"
        "@340 DUMP:setting\n"
        "@341 tap Escape\n"
        "@380 DUMP:closed\n"
        "@381 tap Escape\n"
        "@390 DUMP:home\n"
        "@700 click /MenuCanvas/ExtrasButton\n"
        "@710 DUMP:again\n";
    ASSERT_EQ(Run("MainMenu", script, 712), 0) << Log();

    Json extras = Dump("extras"), setting = Dump("setting"), closed = Dump("closed");
    EXPECT_EQ(Scene(extras), "Widgets");
    EXPECT_TRUE(Active(extras, "/WidgetCanvas/wMainMenu"));
    // Each widget on top takes the focus to its own first button, and closing it gives the focus
    // back to the widget below.
    EXPECT_EQ(Focus(extras), "/WidgetCanvas/wMainMenu/SettingButton");
    EXPECT_TRUE(Active(setting, "/WidgetCanvas/wSetting"));
    EXPECT_EQ(Focus(setting), "/WidgetCanvas/wSetting/AudioButton");
    EXPECT_FALSE(Active(closed, "/WidgetCanvas/wSetting")) << "Escape pressed its close button";
    EXPECT_EQ(Focus(closed), "/WidgetCanvas/wMainMenu/SettingButton");
    EXPECT_EQ(Scene(Dump("home")), "MainMenu");

    Json again = Dump("again");
    EXPECT_EQ(Scene(again), "Widgets");
    EXPECT_TRUE(Active(again, "/WidgetCanvas/wMainMenu"));
    // One entry on the second visit: the stack starts with the main widget alone and keeps nothing
    // of the first visit.
    EXPECT_EQ(Component(again, "/WidgetManager", "WidgetManager")["m_stack"].size(), 1u);
}

// In a level the keys belong to the dinosaur, until an overlay asks something: then the
// focus is on its safe answer and Enter gives it.
TEST_F(RunnerMenusTest, KeysAnswerTheLevelsOverlaysButPressNothingWhilePlaying) {
    // This run starts directly in the level. Return is tapped once with no overlay open, then once
    // for each overlay, so the same key is seen doing nothing and giving an answer.
    const std::string script =
        "@30 tap Return\n"
        "@32 DUMP:play\n"
        "@33 tap Escape\n"
        "@36 DUMP:quit\n"
        "@37 tap Return\n"
        "@40 DUMP:answered\n"
        "@41 click /GameUI/InPlay/PauseButton\n"
        "@44 DUMP:pause\n"
        "@45 tap Return\n"
        "@48 DUMP:resumed\n";
    ASSERT_EQ(Run("GamePlay", script, 50), 0) << Log();

    Json play = Dump("play"), quit = Dump("quit"), answered = Dump("answered");
    // No button is focused during play, so the key has no target in the interface.
    EXPECT_EQ(Focus(play), "");
    EXPECT_FALSE(Active(play, "/GameUI/Pause")) << "Enter pressed nothing";
    EXPECT_TRUE(Active(quit, "/GameUI/Quit"));
    // The focus starts on No, so a hasty Return keeps the player in the level: the overlay closes
    // and the scene stays GamePlay.
    EXPECT_EQ(Focus(quit), "/GameUI/Quit/Box/NoButton");
    EXPECT_FALSE(Active(answered, "/GameUI/Quit"));
    EXPECT_EQ(Scene(answered), "GamePlay");

    Json pause = Dump("pause"), resumed = Dump("resumed");
    EXPECT_TRUE(Active(pause, "/GameUI/Pause"));
    // Resume has the focus here, and the same key closes the pause overlay.
    EXPECT_EQ(Focus(pause), "/GameUI/Pause/Box/ResumeButton");
    EXPECT_FALSE(Active(resumed, "/GameUI/Pause"));
}

}  // namespace
