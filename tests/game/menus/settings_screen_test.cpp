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

#include "game/core/game_settings.h"
#include "platform/audio/audio_listener.h"
#include "tests/support/game/headless_run.h"

namespace {

using Json = nlohmann::json;
using gametest::Active;
using gametest::Component;

struct SettingsScreenTest : gametest::HeadlessRun {
    SettingsScreenTest() : HeadlessRun("settingsscreen") {}
    ~SettingsScreenTest() override { GameSettings::Reset(); }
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
        "@413 click /MenuCanvas/GameSettings/Box/ResetButton\n"
        "@414 tap Escape\n";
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
    EXPECT_EQ(Component(end, "/MenuCanvas/GameSettings/Box/Message", "Text")["text"],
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

// Every shipped settings screen lists the table's entries once each and in its order, but
// the bindings (settings.json's).
TEST(SettingsScreenRowsTest, TheShippedScreensHaveARowForEachSetting) {
    std::vector<std::string> table;
    for (const GameSettings::Setting& s : GameSettings::Table())
        if (s.kind != GameSettings::Kind::Key) table.push_back(s.name);
    for (const char* file : {"scenes/MainMenu.json", "scenes/Menu.json", "scenes/gameplay/game_ui.json",
                             "scenes/gameplay/game_ui_assault.json"}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::filesystem::path(SAURHUNT_ASSETS_DIR) / file);
        ASSERT_TRUE(in) << file;
        const Json scene = Json::parse(in);
        std::vector<std::string> rows;
        std::function<void(const Json&)> walk = [&](const Json& o) {
            if (o.is_object()) {
                if (o.value("type", "") == "SettingsRow") rows.push_back(o["setting"]);
                for (const auto& [k, v] : o.items()) walk(v);
            } else if (o.is_array()) {
                for (const Json& v : o) walk(v);
            }
        };
        walk(scene);
        EXPECT_EQ(rows, table);
    }
}

}  // namespace
