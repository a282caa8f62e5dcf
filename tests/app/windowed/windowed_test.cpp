// Windowed runs end to end, in this process: a screenshot rendered offscreen, repeatably,
// with the script and dump options working as in headless runs; and the message when no
// window can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/runner.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace {

namespace fs = std::filesystem;

// The folder is shared by the tests and keeps its files between runs of the test program, so a
// test that judges a run by a file being there has to remove the old one first.
fs::path TempDir() {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    fs::path dir = fs::path(tmp ? tmp : "/tmp") / "windowed_test";
    fs::create_directories(dir);
    return dir;
}

// Gives back Run's exit code, with what the run wrote to stderr in `err`. Options that do not
// parse give -1 and the parser's message instead, so a test expecting 2 knows that the refusal
// came from Run and not from the parser.
int RunWith(const std::vector<std::string>& args, std::string* err = nullptr) {
    saurhunt::Options o;
    if (auto e = saurhunt::ParseOptions(args, o)) {
        if (err) *err = *e;
        return -1;
    }
    // Google Test allows one stderr capture at a time, so it starts only after the early return
    // above and is always ended by the Get call below.
    testing::internal::CaptureStderr();
    int rc = saurhunt::Run(o);
    std::string text = testing::internal::GetCapturedStderr();
    if (err) *err = text;
    return rc;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};
// A file that is not there leaves the size at 0x0 and `rgba` empty, which the caller has to check.
// The last argument of stbi_load asks for four channels, so the pixels are RGBA whatever the file
// holds.
Picture ReadPng(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.w, &p.h, &channels, 4);
    if (data) {
        // The cast comes first so that the whole product is worked out in size_t. A 320x180
        // picture gives 230400 bytes.
        p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(data);
    }
    return p;
}

// Which scene to draw: the renderer's check scene once it is there, else the UI's.
std::string SceneToDraw() {
    return engine::Assets::Exists("scenes/RenderCheck.json") ? "RenderCheck" : "UICheck";
}

TEST(WindowedRunTest, ScreenshotIsRenderedOffscreenAndRepeats) {
    fs::path a = TempDir() / "a.png", b = TempDir() / "b.png";
    // Pictures left by an earlier run would otherwise pass for the ones drawn here.
    fs::remove(a);
    fs::remove(b);
    std::string err;
    int rc = RunWith(
        {"--scene", SceneToDraw(), "--frames", "5", "--size", "320x180", "--screenshot", a.string()}, &err);
    // Only a failed run that names the missing video driver is skipped; any other failure goes on
    // to the assertion below. The second run needs no such check, as the first has shown that a
    // driver is there.
    if (rc != 0 && err.find("no video driver") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(rc, 0) << err;
    ASSERT_EQ(
        RunWith({"--scene", SceneToDraw(), "--frames", "5", "--size", "320x180", "--screenshot", b.string()},
                &err),
        0)
        << err;
    Picture pa = ReadPng(a), pb = ReadPng(b);
    // This has to stop the test before the pictures are compared: two files that cannot be read
    // would both give empty pixels, and those are equal.
    ASSERT_EQ(pa.w, 320) << "not a readable PNG: " << a;
    EXPECT_EQ(pa.h, 180);
    EXPECT_EQ(pa.rgba, pb.rgba) << "the same run must draw the same picture";
    // Something was drawn: the picture is not one flat colour.
    bool varied = false;
    // Each pixel from the second on is compared with the first, by its three colour bytes and not
    // its alpha, and the loop ends at the first that differs.
    for (size_t i = 4; i < pa.rgba.size() && !varied; i += 4)
        varied = std::memcmp(&pa.rgba[i], &pa.rgba[0], 3) != 0;
    EXPECT_TRUE(varied) << "the picture is one flat colour";
}

TEST(WindowedRunTest, ScriptAndDumpWorkInWindowedRuns) {
    fs::path dir = TempDir();
    {
        // The inner block closes the stream, so the whole script is on disk before the run opens
        // it.
        std::ofstream s(dir / "w.script");
        // W is pressed and not let go, so the dump taken at the end of the run must still list it
        // as held.
        s << "@2 key W down\n@3 log windowed script ran\n";
    }
    fs::path dump = dir / "w.json", log = dir / "w.log", shot = dir / "w.png";
    // With the old dump gone, opening it below proves that this run wrote one.
    fs::remove(dump);
    std::string err;
    int rc = RunWith({"--scene", "EngineCheck", "--frames", "4", "--script", (dir / "w.script").string(),
                      "--dump", dump.string(), "--log", log.string(), "--screenshot", shot.string()},
                     &err);
    if (rc != 0 && err.find("no video driver") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(rc, 0) << err;
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no dump written";
    engine::Json j = engine::Json::parse(in);
    EXPECT_EQ(j["frame"], 4);
    EXPECT_EQ(j["input"]["keys"], engine::Json::array({"W"}));
    EXPECT_EQ(j["audio"]["device"], "null") << "no sound card on this machine";
    std::ifstream logIn(log);
    std::string text((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("windowed script ran"), std::string::npos) << text;
}

TEST(WindowedRunTest, AReplayOfAWindowedRunGivesItsWorldAgain) {
    fs::path dir = TempDir();
    // The unnamed stream is closed at the end of this statement, before the run reads the file.
    // Both inputs stay on to the last frame, so the final world depends on the replay giving them
    // back at the right frames.
    std::ofstream(dir / "r.script") << "@0 axis Vertical 1\n@10 key LeftShift down\n";
    fs::path rec = dir / "w.rec", windowedDump = dir / "window.json", replayDump = dir / "replay.json";
    std::string err;
    int rc = RunWith({"--scene", "GamePlay", "--frames", "30", "--size", "480x270", "--script",
                      (dir / "r.script").string(), "--record", rec.string(), "--dump", windowedDump.string(),
                      "--screenshot", (dir / "r.png").string()},
                     &err);
    if (rc != 0 && err.find("no video driver") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(rc, 0) << err;
    // The replay is given no scene, frame count or script: all of these have to come from the
    // recording for the two dumps to agree.
    ASSERT_EQ(RunWith({"--replay", rec.string(), "--dump", replayDump.string()}, &err), 0) << err;
    engine::Json a = engine::Json::parse(std::ifstream(windowedDump));
    engine::Json b = engine::Json::parse(std::ifstream(replayDump));
    // What only a window has (the renderer, the sound device) is the machine's, not the game's.
    a.erase("render");
    // Both dumps name a sound device, so it is taken out of both. The render section is taken out
    // of the window's dump alone, so the comparison also fails if the headless replay writes one.
    a["audio"].erase("device");
    b["audio"].erase("device");
    EXPECT_EQ(a, b);
}

// A game played in a window writes its log to the data folder, not to the terminal; the
// run before is kept beside it.
TEST(WindowedRunTest, APlayedWindowKeepsItsLogOffTheTerminal) {
    // Without --screenshot this run opens a real window, so it needs a display.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display here";
    fs::path dir = TempDir() / "played";
    // A fresh folder makes sure that the logs read below come from the two runs made here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "s.script") << "@1 log a line for the log only\n";
    // No --log is given, so the log goes to its usual place under the save folder.
    auto run = [&](std::string& err) {
        return RunWith({"--scene", "EngineCheck", "--frames", "3", "--size", "320x180", "--save-dir",
                        (dir / "save").string(), "--script", (dir / "s.script").string()},
                       &err);
    };
    auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string err;
    int rc = run(err);
    if (rc != 0 && err.find("no video driver") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(rc, 0) << err;
    EXPECT_EQ(err.find("a line for the log only"), std::string::npos) << err;
    EXPECT_NE(read(dir / "save/saurhunt.log").find("a line for the log only"), std::string::npos);
    // The second run has to move the first run's log aside before it starts its own, and both logs
    // then hold the line.
    ASSERT_EQ(run(err), 0) << err;
    EXPECT_NE(read(dir / "save/saurhunt.prev.log").find("a line for the log only"), std::string::npos);
    // The first and the last place of the line are the same when it occurs no more than once. Had
    // the second run added to the old log, the line would be there twice and the places would
    // differ.
    EXPECT_EQ(read(dir / "save/saurhunt.log").find("a line for the log only"),
              read(dir / "save/saurhunt.log").rfind("a line for the log only"))
        << "each run starts its own log";
}

// The card before the first level shows in a window and holds the level until a key; the
// replay (headless) shows it too, because the recording says the run had a window.
TEST(WindowedRunTest, AReplayShowsTheHowToHuntCardAsTheWindowDid) {
    fs::path dir = TempDir();
    // Level 1 from a fresh save: the restart loads it again with "LevelNumber" 1 stored.
    std::ofstream(dir / "card.script") << "@0 prefs LevelNumber 1\n"
                                          "@1 call /GameUI/Panel GamePlayPanel.RestartButton\n"
                                          "@30 key W down\n@31 key W up\n";
    fs::path rec = dir / "card.rec", windowedDump = dir / "card_window.json",
             replayDump = dir / "card_replay.json";
    std::string err;
    int rc = RunWith({"--scene", "GamePlay", "--frames", "60", "--size", "480x270", "--script",
                      (dir / "card.script").string(), "--record", rec.string(), "--dump",
                      windowedDump.string(), "--screenshot", (dir / "card.png").string()},
                     &err);
    if (rc != 0 && err.find("no video driver") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(rc, 0) << err;
    // The first line of a recording is its header, where the run says whether it had a window.
    std::string header;
    std::getline(std::ifstream(rec), header);
    EXPECT_NE(header.find("\"window\":true"), std::string::npos) << header;
    ASSERT_EQ(RunWith({"--replay", rec.string(), "--dump", replayDump.string()}, &err), 0) << err;
    for (const fs::path& file : {windowedDump, replayDump}) {
        engine::Json j = engine::Json::parse(std::ifstream(file));
        // The clock stood while the card was up (frames 2 to 30), then ran for 29 frames.
        const std::string text = j.dump();
        // The clock is found by its text, so the test need not know where in the dump it sits. The
        // key with its quotes and colon is 10 characters long, so the number starts at `at + 10`,
        // and stof stops at the first character that is not part of it.
        const size_t at = text.find("\"mapTime\":");
        ASSERT_NE(at, std::string::npos) << file;
        const float mapTime = std::stof(text.substr(at + 10));
        // The expected value is 499.5. The 29 frames of play take about 0.48 s, giving 499.52,
        // which is within the tolerance. A level that was not held by the card would have lost
        // about a second and stand near 499.0.
        EXPECT_NEAR(mapTime, 500 - 30 / 60.0f, 0.05f) << file;
    }
}

TEST(WindowedRunTest, ScreenshotOfNoFrameIsRefused) {
    std::string err;
    EXPECT_EQ(
        RunWith({"--scene", "UICheck", "--frames", "0", "--screenshot", (TempDir() / "none.png").string()},
                &err),
        2);
    EXPECT_NE(err.find("--screenshot draws the last frame of the run: give --frames 1 or more"),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(TempDir() / "none.png"));
}

TEST(WindowedRunTest, NoDisplayGivesOneClearMessage) {
    // The values are copied because the pointers from getenv need not stay valid once the
    // variables are unset. An empty string stands for a variable that was not set, and is not put
    // back.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    // Both have to go, as either one could lead to a display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string err;
    int rc = RunWith({"--scene", "EngineCheck", "--frames", "1"}, &err);
    // The environment belongs to the whole process, so it is put back before anything is checked
    // and other tests find their display again.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_EQ(rc, 2);
    EXPECT_NE(err.find("no display to open a window on"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST(WindowedRunTest, FrameRateOptions) {
    saurhunt::Options o;
    // ParseOptions gives back an error message, or nothing when the options are good, so false
    // means success here.
    EXPECT_FALSE(saurhunt::ParseOptions({"--no-vsync", "--max-fps", "30"}, o));
    EXPECT_FALSE(o.vsync);
    EXPECT_EQ(o.maxFps, 30);
    // One value below the range, one that is no number, one above the range, and one that starts
    // as a number: "30x" must not be read as 30. Each gets fresh options, so nothing carries over
    // from the value before.
    for (const char* bad : {"-1", "fast", "1001", "30x"}) {
        saurhunt::Options p;
        auto e = saurhunt::ParseOptions({"--max-fps", bad}, p);
        ASSERT_TRUE(e) << bad;
        EXPECT_NE(e->find("--max-fps takes a whole number"), std::string::npos) << *e;
    }
}

}  // namespace
