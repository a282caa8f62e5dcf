// Damaged menu data: a broken widget database, a broken widget template, a tween record with
// a missing or wrong field, and a level tile wired outside the panel each give one log line
// naming the file and the place, and leave the screen as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/menus/levell_selection.h"
#include "game/ui/widget_manager.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "tests/game/core/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using Tandril::Widget::WidgetManager;
using Tandril::Widget::WidgetName;

// A copy of the assets as shipped, whose widgets/ a case may damage (a folder linked to the
// shipped one would be refused: it leads out of the data folder).
struct BadMenuData : gametest::GameWorld {
    fs::path dir = fs::temp_directory_path() / ("saurhunt_bad_menus_" + std::to_string(::getpid()));
    std::string savedRoot = engine::Assets::Root();

    BadMenuData() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(SAURHUNT_ASSETS_DIR, dir, fs::copy_options::recursive);
        engine::Assets::SetRoot(dir.string());
        engine::ClearAssetCache();
    }
    ~BadMenuData() override {
        engine::Assets::SetRoot(savedRoot);
        engine::ClearAssetCache();
        fs::remove_all(dir);
    }
    void Damage(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(dir / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(dir / file, std::ios::trunc) << text;
    }
    // A canvas tagged "Parent" and a manager of its own (the last case's are gone first: the
    // manager is once per run, and it keeps the database it loaded).
    WidgetManager* Manager() {
        for (const char* name : {"/Canvas", "/WidgetManager"})
            if (GameObject* old = GameObject::Find(name)) engine::Destroy(old);
        Frames(1);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->tag = "Parent";
        canvas->AddComponent<engine::Canvas>();
        return GameObject::Create("WidgetManager")->AddComponent<WidgetManager>();
    }
};

TEST_F(BadMenuData, EachDamageIsOneLineNamingTheFileAndThePlace) {
    struct Case {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        std::vector<std::string> said;  // all in the one line
    };
    const Case cases[] = {
        {"the database is not JSON",
         "widgets/WidgetDatabase.json",
         "{",
         "{{",
         {"widgets/WidgetDatabase.json"}},
        {"a database entry's path is a number",
         "widgets/WidgetDatabase.json",
         "\"widgets/main_menu.json\"",
         "5",
         {"widgets/WidgetDatabase.json", "perfabPath"}},
        {"a database entry names no widget kind",
         "widgets/WidgetDatabase.json",
         "\"MainMenu\"",
         "\"Nope\"",
         {"widgets/WidgetDatabase.json", "Id"}},
        {"the template is not JSON", "widgets/main_menu.json", "{", "[", {"widgets/main_menu.json"}},
        {"a tween record lacks a field",
         "widgets/main_menu.json",
         "\"sScale\"",
         "\"sScaleX\"",
         {"widgets/main_menu.json", "wMainMenu", "sScale"}},
        {"a tween time is text",
         "widgets/main_menu.json",
         "\"Time\": 0.35",
         "\"Time\": \"slow\"",
         {"widgets/main_menu.json", "wMainMenu", "Time"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "widgets");
        fs::copy(fs::path(SAURHUNT_ASSETS_DIR) / "widgets", dir / "widgets", fs::copy_options::recursive);
        std::string file = c.file;
        if (file != "widgets/WidgetDatabase.json") {
            // Templates stay loaded for the run: each case damages a copy of its own.
            file = "widgets/main_menu_" + std::to_string(++n) + ".json";
            fs::copy_file(dir / c.file, dir / file);
            Damage("widgets/WidgetDatabase.json", "\"widgets/main_menu.json\"", "\"" + file + "\"");
        }
        Damage(file, c.from, c.to);
        engine::ClearAssetCache();
        WidgetManager* manager = Manager();
        engine::LogCapture capture;
        manager->Push(WidgetName::MainMenu, true, false, false, false);
        manager->Push(WidgetName::MainMenu, true, false, false, false);
        EXPECT_TRUE(manager->m_stack.empty());
        const std::vector<std::string>& lines = capture.Lines();
        ASSERT_GE(lines.size(), 1u);
        for (std::string word : c.said) {
            if (word == c.file) word = file;
            EXPECT_NE(lines[0].find(word), std::string::npos) << lines[0];
        }
        // A broken database says so once; a broken template at each push that tries it.
        EXPECT_EQ(lines.size(), file == "widgets/WidgetDatabase.json" ? 1u : 2u) << lines[0];
    }
}

TEST_F(BadMenuData, ALevelTileWiredOutsideThePanelIsOneLineAndChangesNothing) {
    auto* panel = GameObject::Create("LevelPanel")->AddComponent<LevellSelection>();
    GameObject* play = GameObject::Create("PlayButton");
    panel->playButton = play;
    for (int n = 1; n <= 10; ++n) panel->levelsSniper.push_back(GameObject::Create(std::to_string(n)));
    for (int level : {0, 11, -3}) {
        engine::LogCapture capture;
        panel->OnLevelButton(level);
        const std::vector<std::string>& lines = capture.Lines();
        ASSERT_EQ(lines.size(), 3u) << "the level, the open level, then the one error";
        EXPECT_EQ(lines[2], "/LevelPanel: OnLevelButton got level " + std::to_string(level) +
                                ", outside the panel's 1..10; ignored");
        EXPECT_TRUE(play->activeSelf());
        EXPECT_EQ(panel->previousLevel, 0);
    }
}

}  // namespace
