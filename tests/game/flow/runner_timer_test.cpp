// The gameplay scene driven by a script through the headless runner, as a player's session
// would be: the choice made before the level starts, the timer counted down on screen, and
// the game-over sequence it starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/runner.h"

namespace {

using Json = nlohmann::json;

std::filesystem::path TempDir() {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    auto dir = std::filesystem::path(tmp ? tmp : "/tmp") /
               ("gameflow_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

const Json& Object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return o;
    throw std::runtime_error("no object " + path + " in the dump");
}

const Json& Component(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& c : Object(dump, path)["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + path + " in the dump");
}

TEST(RunnerTimerTest, ScriptChoosesTheDinosaurAndTheTimerRunsOutIntoGameOver) {
    auto dir = TempDir();
    {
        std::ofstream script(dir / "timer.script");
        script << "@0 set /GameManager GameManager.selectedGun 2\n"
                  "@0 set /GameManager GameManager.gameStatus \"GAME_PLAY\"\n"
                  "@0 set /TimerCanvas/Timer Timer.RemainingTime 3\n"
                  "@0 call /TimerCanvas/Timer Timer.StartTime\n"
                  "@1 timescale 2\n"
                  "@31 dump "
               << (dir / "f31.json").string()
               << "\n"
                  "@61 dump "
               << (dir / "f61.json").string()
               << "\n"
                  "@91 dump "
               << (dir / "f91.json").string() << "\n";
    }
    // The timescale line acts after frame 0, where the gameplay panel starts the level at 1.
    saurhunt::Options o;
    o.headless = true;
    o.scene = "GamePlay";
    o.frames = 120;
    o.script = (dir / "timer.script").string();
    o.dump = (dir / "end.json").string();
    ASSERT_EQ(saurhunt::Run(o), 0);

    // At time scale 2, thirty frames of 1/60 s are one second of game time.
    struct Step {
        const char* file;
        float remaining;
        const char* text;
        const char* status;
    };
    for (const Step& s :
         {Step{"f31.json", 2, "00:02", "GAME_PLAY"}, Step{"f61.json", 1, "00:01", "GAME_PLAY"},
          Step{"f91.json", 0, "00:00", "GAME_PLAY"}, Step{"end.json", 0, "00:00", "GAME_OVER"}}) {
        Json dump = ReadJson(dir / s.file);
        EXPECT_EQ(Component(dump, "/TimerCanvas/Timer", "Timer")["RemainingTime"], s.remaining) << s.file;
        EXPECT_EQ(Component(dump, "/TimerCanvas/Timer", "Text")["text"], s.text) << s.file;
        EXPECT_EQ(Component(dump, "/GameManager", "GameManager")["gameStatus"], s.status) << s.file;
    }
    // The choice was made before the controller's start: only the comp_cs dinosaur is on.
    Json end = ReadJson(dir / "end.json");
    EXPECT_FALSE(Object(end, "/Dilo")["activeSelf"]);
    EXPECT_TRUE(Object(end, "/Comp")["activeSelf"]);
    EXPECT_FALSE(Object(end, "/Rex")["activeSelf"]);
    EXPECT_EQ(end["signals"]["GameManager.TIMER"], "/TimerCanvas/Timer");
    EXPECT_EQ(end["signals"]["GameManager.CONTROLLER"], "/GameController");
}

}  // namespace
