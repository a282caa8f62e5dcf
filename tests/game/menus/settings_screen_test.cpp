// The settings screen as a player meets it, through the headless runner: opened from the
// main menu and from the pause screen, its sliders stepped by the arrows (a held arrow
// repeats) and by a click, every change in settings.json at once and there at the next start;
// and the shipped screens have one row for each entry of the settings table, in its order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "game/core/controls_table.h"
#include "game/core/game_settings.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/text.h"
#include "tests/support/game/headless_run.h"

namespace {

using Json = nlohmann::json;
using gametest::Active;
using gametest::Component;

struct SettingsScreenTest : gametest::HeadlessRun {
    SettingsScreenTest() : HeadlessRun("settingsscreen") {}
    ~SettingsScreenTest() override {
        GameSettings::Reset();
        engine::Text::sizeScale = 1;
    }
    Json Saved() const {
        std::ifstream in(dir / "save" / "settings.json");
        return Json::parse(in)["settings"];
    }
    static std::string Shown(const Json& dump, const std::string& row) {
        return Component(dump, "/MenuCanvas/GameSettings/Box/" + row + "/Value", "Text")["text"];
    }
};

TEST_F(SettingsScreenTest, FromTheMainMenuTheArrowsStepTheSlidersAndTheChangesLast) {
    const std::string script =
        // After the loading cover: SETTINGS, then MORE SETTINGS.
        "@330 click /MenuCanvas/SettingsButton\n"
        "@331 click /MenuCanvas/SettingPanel/Box/MoreButton\n"
        "@332 DUMP:open\n"
        // The focus starts on the quality: one step right is low.
        "@333 tap RightArrow\n"
        // Down to the volume; left held for a second: one step, then a repeat every 0.08 s
        // after 0.4 s.
        "@340 tap DownArrow\n"
        "@350 key LeftArrow down\n"
        "@410 key LeftArrow up\n"
        "@412 DUMP:stepped\n"
        // RESET CONTROLS is on the controls page; Escape there turns back to the settings.
        "@413 click /MenuCanvas/GameSettings/Box/ControlsButton\n"
        "@414 click /MenuCanvas/GameSettings/Controls/ResetButton\n"
        "@415 tap Escape\n"
        "@417 tap Escape\n";
    ASSERT_EQ(Run("MainMenu", script, 420), 0) << Log();
    const Json open = Dump("open"), stepped = Dump("stepped"), end = Dump("end");
    EXPECT_TRUE(Active(open, "/MenuCanvas/GameSettings"));
    EXPECT_EQ(Shown(open, "quality"), "AUTO");
    EXPECT_EQ(Shown(open, "masterVolume"), "100 %");
    EXPECT_EQ(Shown(stepped, "quality"), "LOW");
    // Steps of a tenth: the press, then eight repeats at 0.4, 0.48 ... 0.96 s of the 0.98 s held.
    EXPECT_EQ(Shown(stepped, "masterVolume"), "10 %");
    EXPECT_EQ(Component(stepped, "/MenuCanvas/GameSettings/Box/Message", "Text")["text"],
              "Changes are saved as you make them.");
    // Escape presses BACK.
    EXPECT_FALSE(Active(end, "/MenuCanvas/GameSettings"));
    EXPECT_EQ(Component(end, "/MenuCanvas/GameSettings/Controls/Message", "Text")["text"],
              "The keys and pad buttons are back to their defaults.");
    // RESET CONTROLS leaves the other settings as they are.
    EXPECT_EQ(Saved(), Json({{"quality", "low"}, {"masterVolume", 0.1}}));
    EXPECT_EQ(end["signals"]["RenderSettings.quality"], "Low");
    EXPECT_FLOAT_EQ(engine::AudioListener::masterVolume, 0.1f) << "the change is heard at once";

    // The next start shows and uses what was kept.
    ASSERT_EQ(
        Run("MainMenu",
            "@330 click /MenuCanvas/SettingsButton\n@331 click /MenuCanvas/SettingPanel/Box/MoreButton\n"
            "@332 DUMP:again\n",
            334),
        0)
        << Log();
    const Json again = Dump("again");
    EXPECT_EQ(Shown(again, "quality"), "LOW");
    EXPECT_EQ(Shown(again, "masterVolume"), "10 %");
}

// TEXT SIZE steps by a quarter and the screen's own texts take the new size at once, their
// boxes grown round them.
TEST_F(SettingsScreenTest, TheTextSizeStepsByAQuarterAndTheScreenFollowsAtOnce) {
    const std::string script =
        "@330 click /MenuCanvas/SettingsButton\n"
        "@331 click /MenuCanvas/SettingPanel/Box/MoreButton\n"
        "@332 DUMP:open\n"
        // Down from the quality past the volume, then two steps right.
        "@333 tap DownArrow\n"
        "@335 tap DownArrow\n"
        "@337 tap RightArrow\n"
        "@339 tap RightArrow\n"
        "@342 DUMP:larger\n";
    ASSERT_EQ(Run("MainMenu", script, 344), 0) << Log();
    const Json open = Dump("open"), larger = Dump("larger");
    EXPECT_EQ(Shown(open, "textSize"), "100 %");
    EXPECT_EQ(Shown(larger, "textSize"), "150 %");
    EXPECT_EQ(Saved(), Json({{"textSize", 150}}));
    EXPECT_FLOAT_EQ(engine::Text::sizeScale, 1.5f);
    // Half as large again, less what the box, now taller than the screen under the banners,
    // shrinks to fit.
    const std::string title = "/MenuCanvas/GameSettings/Box/Title";
    const float before = Component(open, title, "Text")["pixelFontSize"].get<float>();
    const float after = Component(larger, title, "Text")["pixelFontSize"].get<float>();
    EXPECT_GT(after, 1.3f * before);
    EXPECT_LE(after, 1.5f * before + 0.01f);
    const std::string caption = "/MenuCanvas/GameSettings/Box/slowerEnemies/Caption";
    EXPECT_GT(Component(larger, caption, "RectTransform")["screenRect"]["height"].get<float>(),
              Component(open, caption, "RectTransform")["screenRect"]["height"].get<float>())
        << "SLOWER ENEMIES wraps in its box, which grows to two lines";
}

TEST_F(SettingsScreenTest, FromThePauseScreenAClickSwitchesAnAssistOn) {
    const std::string script =
        "@5 click /GameUI/HowToHunt/Box/HuntButton\n"
        "@10 click /GameUI/InPlay/PauseButton\n"
        "@12 click /GameUI/Pause/Box/SettingsButton\n"
        "@14 click /GameUI/GameSettings/Box/aimHelp/Slider\n"
        "@16 DUMP:on\n"
        "@17 click /GameUI/GameSettings/Box/BackButton\n"
        // Escape over the screen is its BACK, not the question to quit.
        "@18 click /GameUI/Pause/Box/SettingsButton\n"
        "@19 tap Escape\n";
    ASSERT_EQ(Run("GamePlay", script, 22), 0) << Log();
    const Json on = Dump("on"), end = Dump("end");
    EXPECT_EQ(Component(on, "/GameUI/GameSettings/Box/aimHelp/Value", "Text")["text"], "ON");
    EXPECT_EQ(Saved(), Json({{"aimHelp", true}}));
    EXPECT_FALSE(Active(end, "/GameUI/GameSettings"));
    EXPECT_TRUE(Active(end, "/GameUI/Pause"));
    EXPECT_FALSE(Active(end, "/GameUI/Quit"));
}

// The controls page as a player meets it: a key cell pressed (by the mouse, or by Enter on
// the framed one) waits for a key; the next key binds, a key another action has is refused
// with that action named, Escape keeps the old one; pad cells take a pad button. What was
// bound is saved and in force at the next start.
TEST_F(SettingsScreenTest, OnTheControlsPageTheNextKeyPressedIsBound) {
    const std::string page = "/MenuCanvas/GameSettings/Controls/";
    const std::string open =
        "@330 click /MenuCanvas/SettingsButton\n"
        "@331 click /MenuCanvas/SettingPanel/Box/MoreButton\n"
        "@333 click /MenuCanvas/GameSettings/Box/ControlsButton\n";
    const std::string script = open +
                               // By keys alone: the focus opens on the forward key; down to
                               // walk back, Enter, then K.
                               "@335 tap DownArrow\n"
                               "@337 tap Return\n"
                               "@339 tap K\n"
                               "@341 click " +
                               page +
                               "forward/Key\n"
                               "@342 DUMP:waiting\n"
                               "@343 tap Q\n"
                               "@345 DUMP:bound\n"
                               // Growl's key for the jump: refused, and the row waits on.
                               "@346 click " +
                               page +
                               "jump/Key\n"
                               "@348 tap E\n"
                               "@350 DUMP:refused\n"
                               "@351 tap Escape\n"
                               "@353 DUMP:kept\n"
                               "@354 click " +
                               page +
                               "growl/Pad\n"
                               "@356 tap PadNorth\n"
                               "@358 DUMP:keys\n"
                               // By the pad alone: down to the attack move's button, A, then
                               // B (the pad's back button, an answer while the cell waits).
                               "@360 tap PadDown\n"
                               "@362 tap PadSouth\n"
                               "@364 tap PadEast\n"
                               // Enter is the game's: refused.
                               "@366 click " +
                               page +
                               "crouch/Key\n"
                               "@368 tap Return\n"
                               "@370 DUMP:pad\n";
    ASSERT_EQ(Run("MainMenu", script, 372), 0) << Log();
    auto text = [&](const Json& dump, const std::string& object) {
        return Component(dump, page + object, "Text")["text"].get<std::string>();
    };
    const Json waiting = Dump("waiting"), bound = Dump("bound"), refused = Dump("refused"),
               kept = Dump("kept"), keys = Dump("keys");
    EXPECT_EQ(text(waiting, "forward/Key/Label"), "PRESS A KEY");
    EXPECT_EQ(text(waiting, "forward/Caption"), "FORWARD");
    EXPECT_EQ(text(bound, "forward/Key/Label"), "Q");
    EXPECT_EQ(text(bound, "Message"), "FORWARD is on Q now.");
    EXPECT_EQ(text(refused, "jump/Key/Label"), "PRESS A KEY");
    EXPECT_EQ(text(refused, "Message"), "E is GROWL's already: press another key, or Escape.");
    EXPECT_EQ(text(kept, "jump/Key/Label"), "SPACE");
    EXPECT_EQ(text(kept, "Message"), "JUMP / BITE stays on Space.");
    EXPECT_TRUE(Active(kept, "/MenuCanvas/GameSettings/Controls")) << "Escape only stopped the wait";
    EXPECT_EQ(text(keys, "growl/Pad/Label"), "Y (NORTH)");
    EXPECT_EQ(text(keys, "back/Key/Label"), "K");
    EXPECT_EQ(text(keys, "run/Pad/Label"), "EITHER SHOULDER") << "a cell without a binding says what it is";
    const Json pad = Dump("pad");
    EXPECT_EQ(text(pad, "attack/Pad/Label"), "B (EAST)");
    EXPECT_TRUE(Active(pad, "/MenuCanvas/GameSettings/Controls"));
    EXPECT_EQ(text(pad, "crouch/Key/Label"), "PRESS A KEY");
    EXPECT_EQ(text(pad, "Message"), "Enter stays the game's: press another key, or Escape.");
    EXPECT_EQ(
        Saved(),
        Json(
            {{"key.forward", "Q"}, {"pad.growl", "PadNorth"}, {"key.back", "K"}, {"pad.attack", "PadEast"}}));

    // The next start shows them and plays with them: Q stands for the forward key.
    ASSERT_EQ(Run("MainMenu", open + "@335 DUMP:again\n", 337), 0) << Log();
    EXPECT_EQ(text(Dump("again"), "forward/Key/Label"), "Q");
    EXPECT_EQ(engine::KeyBindings::ToGame(engine::KeyCode::Q), engine::KeyCode::W);
    EXPECT_EQ(engine::KeyBindings::ToGame(engine::KeyCode::W), engine::KeyCode::None);
    engine::KeyBindings::Reset();
}

// Every shipped settings screen lists the table's entries once each and in its order, the
// bindings apart: on the controls page, one row for each bindable action of the controls
// table with its key and pad bindings.
TEST(SettingsScreenRowsTest, TheShippedScreensHaveARowForEachSetting) {
    std::vector<std::string> table, actions;
    for (const GameSettings::Setting& s : GameSettings::Table())
        if (s.kind != GameSettings::Kind::Key) table.push_back(s.name);
    for (const ControlsTable::Row* r : ControlsTable::BindingRows())
        actions.push_back(std::string(r->keySetting) + "|" + r->padSetting);
    for (const char* file : {"scenes/MainMenu.json", "scenes/Menu.json", "scenes/gameplay/game_ui.json",
                             "scenes/gameplay/game_ui_assault.json"}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::filesystem::path(SAURHUNT_ASSETS_DIR) / file);
        ASSERT_TRUE(in) << file;
        const Json scene = Json::parse(in);
        std::vector<std::string> rows, bindings;
        std::function<void(const Json&)> walk = [&](const Json& o) {
            if (o.is_object()) {
                if (o.value("type", "") == "SettingsRow") rows.push_back(o["setting"]);
                if (o.value("type", "") == "BindingRow")
                    bindings.push_back(o["keySetting"].get<std::string>() + "|" +
                                       o["padSetting"].get<std::string>());
                for (const auto& [k, v] : o.items()) walk(v);
            } else if (o.is_array()) {
                for (const Json& v : o) walk(v);
            }
        };
        walk(scene);
        EXPECT_EQ(rows, table);
        EXPECT_EQ(bindings, actions);
    }
}

}  // namespace
