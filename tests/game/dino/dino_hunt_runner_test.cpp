// The runner check of one kill: the populated GamePlay level run headless by
// examples/hunt_one_prey.txt. The dumps must show the lock (prey panel and attack button), the
// kill (the prey's "Dead"), the prey bar draining, the prey gone and counted once, a prey
// fleeing, an enemy dinosaur biting, and the camera on the dinosaur.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "platform/core/application.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kScript = fs::path(SAURHUNT_ASSETS_DIR).parent_path() / "examples/hunt_one_prey.txt";

// Every live object of a dump by path; clones share a path, in creation order.
struct Dump {
    json data;
    std::multimap<std::string, const json*> byPath;

    explicit Dump(const fs::path& file) : data(json::parse(std::ifstream(file))) {
        for (const json& o : data["objects"]) byPath.emplace(o["path"].get<std::string>(), &o);
    }
    const json* Find(const std::string& path, size_t nth = 0) const {
        auto [from, to] = byPath.equal_range(path);
        for (auto it = from; it != to; ++it, --nth)
            if (nth == 0) return it->second;
        return nullptr;
    }
    size_t Count(const std::string& path) const { return byPath.count(path); }
    const json& Object(const std::string& path) const {
        const json* o = Find(path);
        if (!o) ADD_FAILURE() << "no object " << path << " at frame " << data["frame"];
        static const json none = json::object();
        return o ? *o : none;
    }
    static const json& Component(const json& object, const std::string& type) {
        if (object.contains("components"))
            for (const json& c : object["components"])
                if (c["type"] == type) return c;
        static const json none = json::object();
        ADD_FAILURE() << "no " << type << " on " << object.value("path", "?");
        return none;
    }
    const json& Dino() const { return Component(Object("/Dilo"), "dilo_cs"); }
    bool Shown(const std::string& path) const { return Object(path).value("activeSelf", false); }
    float Fill(const std::string& path) const { return Component(Object(path), "Image")["fillAmount"]; }
    float Health() const { return Fill("/DinoHud/Vitals/HealthBack/HealthBar"); }
    int Kills() const { return data["signals"]["GamePlayPanel.animalsToKill"]; }
    // The nearest enemy dinosaur's distance on the ground from the player.
    float NearestEnemy() const {
        const json& p = Object("/Dilo")["position"];
        float best = 1e9f;
        for (const json& o : data["objects"])
            for (const json& c : o["components"]) {
                const std::string type = c["type"];
                if (type.rfind("EnemyDinoScript", 0) != 0 || !o.value("activeInHierarchy", false)) continue;
                const float dx = o["position"][0].get<float>() - p[0].get<float>();
                const float dz = o["position"][2].get<float>() - p[2].get<float>();
                best = std::min(best, std::hypot(dx, dz));
            }
        return best;
    }
};

bool AnimatorBool(const json& object, const std::string& name) {
    return Dump::Component(object, "Animator")["parameters"].value(name, false);
}

TEST(DinoHuntRunnerCheck, OneLionIsLockedKilledAndEatenAnElephantFleesAndASailbackBites) {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : "/tmp") / ("dino_hunt_runner_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    saurhunt::Options o;
    ASSERT_FALSE(saurhunt::ParseOptions({"--headless", "--scene", "GamePlay", "--frames", "620", "--script",
                                         kScript.string(), "--dump", (dir / "end.json").string()},
                                        o)
                     .has_value());
    const fs::path saved = fs::current_path();
    fs::current_path(dir);
    engine::Application::ResetQuit();
    const int rc = saurhunt::Run(o);
    fs::current_path(saved);
    ASSERT_EQ(rc, 0);

    const Dump locked(dir / "hunt_locked.json");
    // The check needs the level's wildlife (prey, enemies, spawners under /Wildlife).
    if (!locked.Find("/Wildlife")) GTEST_SKIP() << "GamePlay holds no wildlife yet";
    // Locked: a prey tagged "enemy" ahead, the prey panel and the attack button shown.
    const std::string prey =
        locked.Dino()["Target"].is_string() ? locked.Dino()["Target"].get<std::string>() : "";
    ASSERT_FALSE(prey.empty()) << "nothing locked";
    EXPECT_EQ(locked.Object(prey)["tag"], "enemy");
    EXPECT_TRUE(locked.Shown("/DinoHud/PreyPanel"));
    EXPECT_TRUE(locked.Shown("/DinoHud/AttackButton"));
    const size_t preyOfThatName = locked.Count(prey);
    // The camera follows the chosen dinosaur.
    EXPECT_EQ(Dump::Component(locked.Object("/FollowCamera"), "SmoothFollowCamera")["target"], "/Dilo");

    // Killed: the prey's "Dead" is set, the eat button offered.
    const Dump killed(dir / "hunt_killed.json");
    EXPECT_TRUE(AnimatorBool(killed.Object(prey), "Dead"));
    EXPECT_TRUE(killed.Dino()["isEnemykilled"]);
    EXPECT_TRUE(killed.Shown("/DinoHud/EatButton"));
    EXPECT_FALSE(killed.Shown("/DinoHud/AttackButton"));

    // Eating: the bar drains; no enemy dinosaur is near the start.
    const Dump eating(dir / "hunt_eating.json");
    EXPECT_LT(eating.Fill("/DinoHud/PreyPanel/PreyBar"), 0.9f);
    EXPECT_GT(eating.Fill("/DinoHud/PreyPanel/PreyBar"), 0.01f);
    EXPECT_GT(locked.NearestEnemy(), 40.0f);

    // Eaten: the prey is gone, counted once, the HUD back to searching.
    const Dump eaten(dir / "hunt_eaten.json");
    EXPECT_EQ(eaten.Count(prey), preyOfThatName - 1);
    EXPECT_EQ(eaten.Kills(), 1);
    EXPECT_TRUE(eaten.Dino()["attackNow"]);
    EXPECT_FALSE(eaten.Shown("/DinoHud/PreyPanel"));
    EXPECT_FLOAT_EQ(eaten.Fill("/DinoHud/PreyPanel/PreyBar"), 1);
    // The lion lay a little downhill: facing it while eating turned the dinosaur, but left it
    // standing level.
    const json& angles = eaten.Object("/Dilo")["eulerAngles"];
    EXPECT_NEAR(angles[0].get<float>(), 0, 1e-3f) << "pitched after the meal";
    EXPECT_NEAR(angles[2].get<float>(), 0, 1e-3f) << "rolled after the meal";

    // Walking on: an elephant runs from the dinosaur; still one kill. Put down ahead of a
    // sailback, the dinosaur is bitten.
    const Dump bump(dir / "hunt_bump.json");
    const Dump after(dir / "hunt_fled.json");
    const Dump end(dir / "end.json");
    EXPECT_TRUE(after.data["signals"]["ElephantScript.run"]);
    bool fled = false;
    for (size_t i = 0; i < after.Count("/Elephant(Clone)"); ++i) {
        const json* now = after.Find("/Elephant(Clone)", i);
        const json* before = bump.Find("/Elephant(Clone)", i);
        if (AnimatorBool(*now, "Run") && before && (*now)["position"] != (*before)["position"]) fled = true;
    }
    EXPECT_TRUE(fled);
    EXPECT_EQ(end.Kills(), 1);
    EXPECT_LT(end.NearestEnemy(), 13.5f);
    EXPECT_LT(end.Health(), bump.Health());
    EXPECT_FALSE(end.data["signals"]["GamePlayPanel.GameOver"]);
}

}  // namespace
