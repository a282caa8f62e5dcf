// The settings file: what survives a restart, what a bad file costs (one line per bad entry,
// never the rest), the newer build's file left alone, and a write killed half way.
#include "game/core/game_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/controls_table.h"
#include "platform/core/log.h"
#include "platform/input/key_bindings.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

// The tests drive the static GameSettings through real files, each in a fresh directory, with
// another Load of the same path standing in for a restart. Set and Override return a reason when
// they refuse and nothing when they accept, so EXPECT_FALSE on them means "accepted". Load reports
// trouble through the log, and the tests capture it to pin down the number of lines as well as
// their words. The settings are shared by the whole process, so the destructor resets them, while
// tests that call Apply put the engine values they changed back themselves. The last tests need no
// settings file: they check the controls table against the README and the settings' defaults.
struct GameSettingsTest : ::testing::Test {
    fs::path dir;
    std::string path;
    GameSettingsTest() {
        // The process id and the test's name in the directory keep test processes running at the
        // same time out of each other's files.
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        dir =
            fs::path(tmp ? tmp : "/tmp") / ("settings_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory of the same name may be left from an
        // earlier run. Many tests rely on there being no settings file at the start.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.json").string();
    }
    ~GameSettingsTest() override { GameSettings::Reset(); }
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() const {
        std::stringstream s;
        // Both this and Write use binary mode, so a comparison with what was written is byte for
        // byte. The unnamed stream lives until the end of the statement, long enough for its
        // buffer to be copied.
        s << std::ifstream(path, std::ios::binary).rdbuf();
        return s.str();
    }
    int FilesInDir() const {
        int n = 0;
        // Counts every entry, so a leftover temporary file would show up as well as the settings
        // file.
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
};

TEST_F(GameSettingsTest, AChangeSurvivesARestartAndAnOverrideIsNotSaved) {
    engine::LogCapture log;
    GameSettings::Load(path);  // no file yet: the defaults, silently
    EXPECT_FLOAT_EQ(GameSettings::Fraction("masterVolume"), 1.0f);
    EXPECT_TRUE(GameSettings::Flag("ads"));
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_FALSE(GameSettings::Set("masterVolume", 0.5));
    EXPECT_FALSE(GameSettings::Set("quality", "medium"));
    EXPECT_FALSE(GameSettings::Set("textSize", 175));
    EXPECT_FALSE(GameSettings::Override("ads=off"));
    EXPECT_FALSE(GameSettings::Flag("ads"));
    GameSettings::Apply();
    // The setting is a whole percentage and the scale a factor: 175 / 100 = 1.75.
    EXPECT_FLOAT_EQ(engine::Text::sizeScale, 1.75f) << "a change is put into force at once";

    GameSettings::Load(path);  // the next start
    EXPECT_FLOAT_EQ(GameSettings::Fraction("masterVolume"), 0.5f);
    EXPECT_EQ(GameSettings::Choice("quality"), "medium");
    EXPECT_EQ(GameSettings::Whole("textSize"), 175);
    // Reset has to come before Apply: Apply puts the current values into force, and without the
    // reset that would be 175 % again.
    GameSettings::Reset();
    GameSettings::Apply();  // the defaults in force again for the tests after this one
    EXPECT_FLOAT_EQ(engine::Text::sizeScale, 1.0f);
    EXPECT_TRUE(GameSettings::Flag("ads")) << "an override lasts for its run only";
    EXPECT_TRUE(log.Lines().empty());
}

// AUTO after a pick goes back to the quality of the device the renderer started on: Low on a
// phone or in a browser, not a desktop's High.
TEST_F(GameSettingsTest, AutoQualityGoesBackToTheDevicesOwn) {
    using engine::RenderQuality;
    using engine::RenderSettings;
    // Kept to be put back at the end, as these are static values that later tests in the process
    // would see.
    const RenderQuality device = RenderSettings::deviceQuality;
    // Two different devices, so an "auto" that always gave one fixed quality would fail in one of
    // the rounds.
    for (RenderQuality own : {RenderQuality::Low, RenderQuality::High}) {
        RenderSettings::deviceQuality = own;
        GameSettings::Load(path);
        EXPECT_FALSE(GameSettings::Set("quality", "medium"));
        GameSettings::Apply();
        // Medium is neither of the two device qualities, so the return to `own` below is a real
        // change and not a value left standing.
        EXPECT_EQ(RenderSettings::quality, RenderQuality::Medium);
        EXPECT_FALSE(GameSettings::Set("quality", "auto"));
        GameSettings::Apply();
        EXPECT_EQ(RenderSettings::quality, own);
        // "auto" must also clear the mark of a player's pick, not just set the same quality as the
        // device's.
        EXPECT_FALSE(RenderSettings::qualityChosen);
    }
    RenderSettings::deviceQuality = device;
    RenderSettings::quality = device;
}

TEST_F(GameSettingsTest, EachBadEntryFallsBackAloneWithOneLine) {
    // Five of the eight entries are bad, each in its own way: a volume above 1, a word for a flag,
    // an unknown name, a flag for a choice and a size off the steps. The three good ones stand
    // between them and differ from their defaults, so reading them back proves they were taken
    // from the file.
    Write(R"({"version": 1, "settings": {"masterVolume": 1.5, "longerClock": "yes", "aimHelp": true,
             "ads": false, "colour": 3, "slowerEnemies": true, "quality": true, "textSize": 130}})");
    engine::LogCapture log;
    GameSettings::Load(path);
    EXPECT_FLOAT_EQ(GameSettings::Fraction("masterVolume"), 1.0f);
    EXPECT_FALSE(GameSettings::Flag("longerClock"));
    EXPECT_EQ(GameSettings::Choice("quality"), "auto");
    EXPECT_TRUE(GameSettings::Flag("aimHelp"));
    EXPECT_FALSE(GameSettings::Flag("ads"));
    EXPECT_TRUE(GameSettings::Flag("slowerEnemies"));
    // The size is not rounded to the near step of 125; a bad value costs the whole entry and gives
    // the default of 100.
    EXPECT_EQ(GameSettings::Whole("textSize"), 100) << "130 is between two steps";
    // Exactly five: one line for each bad entry, and none for the good ones.
    ASSERT_EQ(log.Lines().size(), 5u);
    EXPECT_TRUE(log.Contains("in steps of 25")) << "the line says which sizes there are";
    for (const char* entry :
         {"\"masterVolume\"", "\"longerClock\"", "\"colour\"", "\"quality\"", "\"textSize\""})
        EXPECT_TRUE(log.Contains(std::string("entry ") + entry)) << entry;
    for (const std::string& line : log.Lines()) EXPECT_NE(line.find(path), std::string::npos) << line;
}

TEST_F(GameSettingsTest, ADamagedFileIsMovedAsideAndTheDefaultsUsed) {
    // The five kinds of damage: JSON cut short, a list in place of an object, no version, a
    // version below 1, and an empty file.
    for (const char* text : {"{\"version\": 1, \"settings\": {\"masterVolume\": 1", "[1, 2]",
                             "{\"settings\": {}}", "{\"version\": 0, \"settings\": {}}", ""}) {
        // Each round needs an empty directory, since the file moved aside in the round before
        // would spoil the count of one below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(text);
        // Made anew in each round, so that the one line expected is this round's own.
        engine::LogCapture log;
        GameSettings::Load(path);
        EXPECT_FLOAT_EQ(GameSettings::Fraction("masterVolume"), 1.0f) << text;
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_TRUE(log.Contains("moved aside")) << log.Lines()[0];
        // Gone from its path, yet one file is in the directory: it was renamed and not deleted, so
        // its contents can still be rescued.
        EXPECT_FALSE(fs::exists(path)) << text;
        EXPECT_EQ(FilesInDir(), 1) << "the damaged file is kept next to where it was";
        // The next change writes a good file again.
        EXPECT_FALSE(GameSettings::Set("masterVolume", 0.75));
        GameSettings::Load(path);
        EXPECT_FLOAT_EQ(GameSettings::Fraction("masterVolume"), 0.75f) << text;
    }
}

TEST_F(GameSettingsTest, ANewerBuildsFileIsReadAsDefaultsAndNeverWrittenOver) {
    // The volume of 0.2 would be valid in a version 1 file. Getting 1.0 below shows that nothing
    // is taken from a newer file, not even entries this build knows.
    const std::string newer = R"({"version": 7, "settings": {"masterVolume": 0.2, "hologram": true}})";
    Write(newer);
    engine::LogCapture log;
    GameSettings::Load(path);
    EXPECT_FLOAT_EQ(GameSettings::Fraction("masterVolume"), 1.0f);
    EXPECT_TRUE(log.Contains("newer version"));
    EXPECT_FALSE(GameSettings::Saving());
    // Accepted although saving is off: the value changes in memory and the caller gets no error,
    // only the file stays as it was.
    EXPECT_FALSE(GameSettings::Set("masterVolume", 0.4));
    EXPECT_FLOAT_EQ(GameSettings::Fraction("masterVolume"), 0.4f) << "the change lasts for the run";
    EXPECT_EQ(Read(), newer);
}

TEST_F(GameSettingsTest, ABadValueIsRefusedAndNothingChanges) {
    GameSettings::Load(path);
    // Three separate reasons to refuse: a number out of range, a word that is none of the choices,
    // and a name that is not in the table.
    EXPECT_TRUE(GameSettings::Set("masterVolume", 2.5));
    EXPECT_TRUE(GameSettings::Set("quality", "ultra"));
    EXPECT_TRUE(GameSettings::Set("nosuch", 1));
    EXPECT_TRUE(GameSettings::Override("masterVolume=loud"));
    // An override has to be a name, an equals sign and a value; a bare name does not count as
    // switching something on.
    EXPECT_TRUE(GameSettings::Override("masterVolume"));
    EXPECT_TRUE(GameSettings::Override("ads=maybe"));
    EXPECT_TRUE(GameSettings::Override("nosuch=1"));
    // 75 and 225 are multiples of 25 but outside the range, 110 is between two steps, 150.0 is not
    // written as a whole number though its value would fit, and "big" is no number at all.
    for (const char* size : {"textSize=75", "textSize=225", "textSize=110", "textSize=150.0", "textSize=big"})
        EXPECT_TRUE(GameSettings::Override(size)) << size;
    EXPECT_EQ(GameSettings::Whole("textSize"), 100);
    EXPECT_FLOAT_EQ(GameSettings::Fraction("masterVolume"), 1.0f);
    EXPECT_EQ(GameSettings::Choice("quality"), "auto");
    EXPECT_TRUE(GameSettings::Flag("ads"));
    // Neither loading a missing file nor a refused change creates one.
    EXPECT_FALSE(fs::exists(path));
}

// A kill at any moment of a write leaves the old file or the new one, never a torn one.
TEST_F(GameSettingsTest, AWriteKilledAtAnyMomentLeavesAWholeFile) {
    GameSettings::Load(path);
    // Puts a whole file in place first, so that the child's writes replace an existing file from
    // the start.
    ASSERT_FALSE(GameSettings::Set("masterVolume", 0.0));
    // The wait before the kill grows by half a millisecond a round, from 2 ms to 11.5 ms in round
    // 19, so the kills fall at different moments of a write.
    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never returns into the test runner and only the
            // kill stops it. The values run from 0.00 to 1.00 and start over after 101 writes; all
            // are valid, so a complaint on loading can only mean a damaged file.
            for (int i = 0;; ++i) GameSettings::Set("masterVolume", (i % 101) / 100.0);
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for by now, so nobody is writing while the file is loaded.
        engine::LogCapture log;
        GameSettings::Load(path);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        const float volume = GameSettings::Fraction("masterVolume");
        EXPECT_TRUE(volume >= 0 && volume <= 1);
        // A killed write can leave this file behind; it is removed so the next round does not
        // start with it. Removing a file that is not there is no error.
        fs::remove(path + ".new");
    }
}

}  // namespace

TEST_F(GameSettingsTest, AssistsAreNamedLockedWhileRecordingAndTakenFromARecording) {
    GameSettings::Load(path);
    EXPECT_EQ(GameSettings::AssistsOn(), "");
    EXPECT_FALSE(GameSettings::Set("aimHelp", true));
    EXPECT_FALSE(GameSettings::Override("longerClock=on"));
    // The names come in a fixed order, not the order of switching on: aim help was set first here.
    // An override counts just like a saved setting.
    EXPECT_EQ(GameSettings::AssistsOn(), "LONGER CLOCK, AIM HELP");
    // Unlike AssistsOn, this lists the assists that are off too, so a recording states all three.
    EXPECT_EQ(GameSettings::Assists(),
              engine::Json({{"longerClock", true}, {"slowerEnemies", false}, {"aimHelp", true}}));

    // A replay plays with the recorded assists only, whatever the file says.
    GameSettings::UseAssists(engine::Json({{"slowerEnemies", true}}));
    // Assists the recording does not mention are switched off: the longer clock and aim help were
    // on a moment ago.
    EXPECT_EQ(GameSettings::AssistsOn(), "SLOWER ENEMIES");

    GameSettings::LockAssists(true);
    EXPECT_TRUE(GameSettings::Set("aimHelp", true));  // refused: it would change the replay
    EXPECT_FALSE(GameSettings::Flag("aimHelp"));
    // The lock compares values and not names: slower enemies is already on, so setting it to true
    // changes nothing.
    EXPECT_FALSE(GameSettings::Set("slowerEnemies", true));  // no change: allowed
    EXPECT_FALSE(GameSettings::Set("masterVolume", 0.5));    // not an assist
    GameSettings::LockAssists(false);
    EXPECT_FALSE(GameSettings::Set("aimHelp", false));
}

TEST_F(GameSettingsTest, BindingsRefuseConflictsFallBackAloneAndResetToTheDefaults) {
    // Three entries are bad: a name that is no key, a key that may not be bound, and a keyboard
    // key for a pad button. The other two must still hold.
    Write(R"({"version": 1, "settings": {"key.jump": "Q", "key.growl": "NoSuchKey", "key.run": "Escape",
             "pad.jump": "PadNorth", "pad.growl": "Space"}})");
    engine::LogCapture log;
    GameSettings::Load(path);
    EXPECT_EQ(GameSettings::Choice("key.jump"), "Q");
    EXPECT_EQ(GameSettings::Choice("key.growl"), "E");
    EXPECT_EQ(GameSettings::Choice("key.run"), "LeftShift") << "Escape stays the game's own";
    EXPECT_EQ(GameSettings::Choice("pad.jump"), "PadNorth");
    EXPECT_EQ(GameSettings::Choice("pad.growl"), "PadEast") << "a key is no pad button";
    ASSERT_EQ(log.Lines().size(), 3u);
    for (const char* entry : {"\"key.growl\"", "\"key.run\"", "\"pad.growl\""})
        EXPECT_TRUE(log.Contains(std::string("entry ") + entry)) << entry;

    // The input sees the game's keys: Q jumps, Space does nothing, the pad's north jumps.
    GameSettings::Apply();
    // The mapping goes from the key pressed to the default key of its action, so the game can go
    // on asking for Space. Space itself must give None, or the old key would jump as well.
    EXPECT_EQ(engine::KeyBindings::ToGame(engine::KeyCode::Q), engine::KeyCode::Space);
    EXPECT_EQ(engine::KeyBindings::ToGame(engine::KeyCode::Space), engine::KeyCode::None);
    EXPECT_EQ(engine::KeyBindings::ToGame(engine::KeyCode::PadNorth), engine::KeyCode::PadSouth);

    // A key another action has is refused, and says whose it is.
    auto why = GameSettings::Set("key.growl", "W");
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("key.forward"), std::string::npos) << *why;
    EXPECT_EQ(GameSettings::Choice("key.growl"), "E");
    // Overrides go through the same check: Q is the jump key taken from the file.
    EXPECT_TRUE(GameSettings::Override("key.crouch=Q"));
    EXPECT_FALSE(GameSettings::Set("key.growl", "R"));

    GameSettings::ResetBindings();
    for (const GameSettings::Setting& s : GameSettings::Table()) {
        if (s.kind == GameSettings::Kind::Key) {
            EXPECT_EQ(GameSettings::Value(s.name), s.byDefault) << s.name;
        }
    }
    // Q has no action now and reaches the game as itself. Space gave None above because it was a
    // default key whose action had moved away.
    EXPECT_EQ(engine::KeyBindings::ToGame(engine::KeyCode::Q), engine::KeyCode::Q);
    GameSettings::Load(path);
    EXPECT_EQ(GameSettings::Choice("key.jump"), "Space") << "the reset is saved";
}

TEST_F(GameSettingsTest, TwoActionsOnOneKeyInTheFileGiveTheDefaultKeys) {
    // Jump on W clashes with forward, which keeps its default W. The file does not tell which one
    // should give way, so all the keyboard bindings go back, even growl on Q, which clashes with
    // nothing.
    Write(R"({"version": 1, "settings": {"key.jump": "W", "key.growl": "Q", "pad.attack": "PadNorth"}})");
    engine::LogCapture log;
    GameSettings::Load(path);
    EXPECT_EQ(GameSettings::Choice("key.jump"), "Space");
    EXPECT_EQ(GameSettings::Choice("key.growl"), "E");
    EXPECT_EQ(GameSettings::Choice("key.forward"), "W");
    EXPECT_EQ(GameSettings::Choice("pad.attack"), "PadNorth") << "the pad's bindings are apart";
    // One line for the whole group, where other bad entries get one each.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("default bindings of the keys")) << log.Lines()[0];
}

// The README's controls table is the game's own, as `--print-controls` writes it: on a
// change, run tools/readme_controls.py.
TEST(ControlsTable, TheReadmeListsTheDefaultBindings) {
    const std::string block = ControlsTable::Markdown();
    // The README is looked for beside the assets directory. If it cannot be opened the text stays
    // empty, and the search for the markers fails below.
    std::ifstream in(fs::path(SAURHUNT_ASSETS_DIR).parent_path() / "README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string text = readme.str();
    // The line break belongs to the marker, so the slice starts at the table's first character. A
    // line break before the closing marker counts as part of the table.
    const std::string begin = "<!-- controls -->\n";
    const size_t from = text.find(begin), to = text.find("<!-- /controls -->");
    // Both markers must be found before the slice is cut, as the arithmetic on a missing position
    // would be meaningless. With the opening marker at 100, its 18 characters and the closing one
    // at 500, the slice is 382 long.
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(text.substr(from + begin.size(), to - from - begin.size()), block)
        << "README.md's table is out of date: python3 tools/readme_controls.py";
    // Each binding the settings have is in the table with its default, and once.
    for (const GameSettings::Setting& s : GameSettings::Table()) {
        if (s.kind != GameSettings::Kind::Key) continue;
        // The text looked for is the key's words followed by the setting's name in brackets, so a
        // right key in the wrong action's row does not pass.
        const std::string cell =
            ControlsTable::KeyWords(engine::KeyCodeFromName(s.byDefault.get<std::string>())) + " (`" +
            s.name + "`)";
        const size_t at = block.find(cell);
        EXPECT_NE(at, std::string::npos) << cell;
        // The search goes on one character after the first hit, so a second hit means the binding
        // is listed twice. If there was no first hit, the position wraps round to 0 and finds
        // nothing again, which adds no second failure.
        EXPECT_EQ(block.find(cell, at + 1), std::string::npos) << cell;
        EXPECT_NE(ControlsTable::RowOf(s.name), nullptr) << s.name;
    }
}

TEST(ControlsTable, KeysReadAsAPlayerNamesThem) {
    using engine::KeyCode;
    // Several of these differ from the engine's own names: a digit loses its prefix, Return
    // becomes Enter, and a pad button gets its letter with its place in brackets. The failure
    // message adds the engine's name to tell which case broke.
    const std::pair<KeyCode, const char*> cases[] = {
        {KeyCode::W, "W"},
        {KeyCode::LeftShift, "Left Shift"},
        {KeyCode::Alpha7, "7"},
        {KeyCode::Space, "Space"},
        {KeyCode::PadSouth, "A (south)"},
        {KeyCode::UpArrow, "Up Arrow"},
        {KeyCode::PadNorth, "Y (north)"},
        {KeyCode::Return, "Enter"},
    };
    for (const auto& [key, words] : cases)
        EXPECT_EQ(ControlsTable::KeyWords(key), words) << engine::KeyName(key);
}
