// A headless run of the real game in a folder of its own, for runner tests: the script
// (where "DUMP:name" stands for a dump file), the end dump, the log and the save folder,
// and lookups into a dump.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/runner.h"
#include "platform/prefs/prefs_store.h"

namespace gametest {

using Json = nlohmann::json;

struct HeadlessRun : ::testing::Test {
    std::filesystem::path dir;
    std::string ads;  // "off" runs with ads switched off (empty: the settings' default)

    explicit HeadlessRun(const std::string& prefix) {
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        dir = std::filesystem::path(tmp ? tmp : "/tmp") /
              (prefix + "_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // A passing test's run folder (its save, dumps and log, tens of megabytes) goes with it;
    // a failing one's stays to be looked at.
    ~HeadlessRun() override {
        if (HasFailure()) return;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    int Run(const std::string& scene, std::string script, long long frames, float dt = 1.0f / 60) {
        for (size_t at; (at = script.find("DUMP:")) != std::string::npos;) {
            size_t end = script.find('\n', at);
            std::string name = script.substr(at + 5, end - at - 5);
            script.replace(at, end - at, "dump " + (dir / (name + ".json")).string());
        }
        std::ofstream(dir / "run.script") << script;
        saurhunt::Options o;
        o.headless = true;
        o.scene = scene;
        o.frames = frames;
        o.dt = dt;
        o.script = (dir / "run.script").string();
        o.dump = (dir / "end.json").string();
        o.log = (dir / "run.log").string();
        o.saveDir = (dir / "save").string();
        o.ads = ads;
        return saurhunt::Run(o);
    }
    Json Dump(const std::string& name) const {
        std::ifstream in(dir / (name + ".json"));
        return Json::parse(in);
    }
    std::string Log() const {
        std::stringstream s;
        s << std::ifstream(dir / "run.log").rdbuf();
        return s.str();
    }
    std::map<std::string, int> SaveFile() const {
        auto store = engine::SqlitePrefsStore::Open((dir / "save").string());
        return store ? store->All() : std::map<std::string, int>{};
    }
};

// The result points into the dump, so keep the dump in a variable for as long as the reference is
// used.
inline const Json& Object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return o;
    throw std::runtime_error("no object " + path + " in the dump");
}
inline bool Active(const Json& dump, const std::string& path) {
    return Object(dump, path)["activeSelf"].get<bool>();
}
inline const Json& Component(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& c : Object(dump, path)["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + path);
}

}  // namespace gametest
