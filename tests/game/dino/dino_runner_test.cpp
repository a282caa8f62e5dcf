// The runner check: the GamePlay scene run headless by examples/walk_run_jump.txt, which
// picks comp_cs before the level starts, walks it with the joystick, runs it with the HUD's
// run button, jumps with Space and turns tightly. What the dumps show: the fields, the
// animator's state and parameters, and the bones bent after animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "platform/core/application.h"
#include "platform/core/math.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

fs::path TempDir() {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    auto dir =
        fs::path(tmp ? tmp : "/tmp") / ("dino_runner_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

const fs::path kScript = fs::path(SAURHUNT_ASSETS_DIR).parent_path() / "examples/walk_run_jump.txt";

// Runs the check script (plus `extra` lines) in `dir`, where its own dumps land; returns the
// dump written at the end.
json RunCheck(const fs::path& dir, const std::string& extra = "") {
    std::ifstream in(kScript);
    EXPECT_TRUE(in.good()) << kScript;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(dir / "script.txt") << text << extra;
    saurhunt::Options o;
    auto err = saurhunt::ParseOptions({"--headless", "--scene", "GamePlay", "--frames", "300", "--script",
                                       (dir / "script.txt").string(), "--dump", (dir / "end.json").string()},
                                      o);
    EXPECT_FALSE(err.has_value());
    const fs::path saved = fs::current_path();
    fs::current_path(dir);
    engine::Application::ResetQuit();
    const int rc = saurhunt::Run(o);
    fs::current_path(saved);
    EXPECT_EQ(rc, 0);
    return json::parse(std::ifstream(dir / "end.json"));
}

json Load(const fs::path& file) {
    return json::parse(std::ifstream(file));
}

const json& Object(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return o;
    static const json none;
    ADD_FAILURE() << "no object " << path << " in the dump";
    return none;
}

const json& Component(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return c;
    static const json none;
    ADD_FAILURE() << "no " << type << " on " << object.value("path", "?");
    return none;
}

engine::Quaternion LocalRotation(const json& dump, const std::string& path) {
    const json& e = Object(dump, path)["localEulerAngles"];
    return engine::Math::Euler(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
}

TEST(DinoRunnerCheck, CompRunsJumpsAndBendsAsTheScriptDrivesIt) {
    const fs::path dir = TempDir();
    const json end = RunCheck(dir);
    const json before = Load(dir / "comp_before_jump.json");
    const json air = Load(dir / "comp_in_air.json");

    // Only the chosen dinosaur runs.
    EXPECT_FALSE(Object(end, "/Dilo")["activeInHierarchy"].get<bool>());
    EXPECT_TRUE(Object(end, "/Comp")["activeInHierarchy"].get<bool>());
    EXPECT_FALSE(Object(end, "/Rex")["activeInHierarchy"].get<bool>());

    // Running, switched on by the HUD button at frame 90: the bar drained for 59 frames.
    const json& running = Component(Object(before, "/Comp"), "comp_cs");
    EXPECT_EQ(running["makePlayerRun"], true);
    EXPECT_EQ(running["runCounter"], 1);
    const json& anim = Component(Object(before, "/Comp"), "Animator");
    EXPECT_EQ(anim["currentState"], "Comp|Run");
    EXPECT_EQ(anim["parameters"]["makePlayerRun"], true);
    EXPECT_EQ(anim["parameters"]["State"], 1);
    const json& sprint = Component(Object(before, "/DinoHud/Vitals/SprintBack/SprintBar"), "Image");
    EXPECT_NEAR(sprint["fillAmount"].get<float>(), 1 - 0.05f * 59 / 60, 0.002f);
    EXPECT_TRUE(Object(before, "/DinoHud/RunButton/RunButtonRed")["activeSelf"].get<bool>());

    // A quarter of a second after Space: off the ground, in the jump.
    const float rise = Object(air, "/Comp")["position"][1].get<float>() -
                       Object(before, "/Comp")["position"][1].get<float>();
    EXPECT_GT(rise, 0.4f);
    const json& airAnim = Component(Object(air, "/Comp"), "Animator");
    EXPECT_EQ(airAnim["parameters"]["Onground"], false);
    const std::string airState = airAnim["currentState"];
    EXPECT_TRUE(airState == "Comp|RunJumpUp" || airState == "Comp|JumpLoop") << airState;

    // Landed, running switched off by the red face, walking in a tight left turn.
    const json& walking = Component(Object(end, "/Comp"), "comp_cs");
    EXPECT_EQ(walking["makePlayerRun"], false);
    EXPECT_EQ(walking["balance"], 7.5);
    EXPECT_EQ(walking["temp"], -7.5);
    EXPECT_EQ(walking["Tail8"],
              "/Comp/Comp/root/pelvis/tail0/tail1/tail2/tail3/tail4/tail5/tail6/tail7/tail8");
    const json& endAnim = Component(Object(end, "/Comp"), "Animator");
    EXPECT_EQ(endAnim["currentState"], "Comp|Walk");
    EXPECT_EQ(endAnim["parameters"]["Onground"], true);
    EXPECT_FALSE(Object(end, "/DinoHud/RunButton/RunButtonRed")["activeSelf"].get<bool>());
    EXPECT_TRUE(end["signals"].contains("comp_cs.attacking"));
    EXPECT_TRUE(end["signals"].contains("dilo_cs.animalIsRunning"));
}

TEST(DinoRunnerCheck, TheDumpShowsTheBonesBentOnTopOfTheAnimatedPose) {
    const fs::path dir = TempDir();
    const json bent = RunCheck(dir);
    // The same run with the lean taken away on the last frame (and the joystick centred, so
    // that frame's physics steps add none): the animated pose alone.
    const json plain = RunCheck(dir, "@299 set /Comp comp_cs.balance 0\n@299 axis Horizontal 0\n");
    EXPECT_EQ(Component(Object(plain, "/Comp"), "comp_cs")["temp"], 0);
    std::string spine = "/Comp/Comp/root";
    for (int i = 0; i < 6; ++i) {
        spine += "/spine" + std::to_string(i);
        const engine::Quaternion want =
            LocalRotation(plain, spine) * engine::Math::AngleAxis(-7.5f, engine::Vector3(0, 0, -1));
        EXPECT_NEAR(std::fabs(glm::dot(LocalRotation(bent, spine), want)), 1.0f, 1e-5f) << spine;
    }
    std::string tail = "/Comp/Comp/root/pelvis";
    for (int i = 0; i < 9; ++i) {
        tail += "/tail" + std::to_string(i);
        const engine::Quaternion want =
            LocalRotation(plain, tail) * engine::Math::AngleAxis(7.5f, engine::Vector3(0, 0, -1));
        EXPECT_NEAR(std::fabs(glm::dot(LocalRotation(bent, tail), want)), 1.0f, 1e-5f) << tail;
    }
    // The legs are the clips' alone.
    const std::string leg = "/Comp/Comp/root/left leg0";
    EXPECT_NEAR(std::fabs(glm::dot(LocalRotation(bent, leg), LocalRotation(plain, leg))), 1.0f, 1e-6f);
}

}  // namespace
