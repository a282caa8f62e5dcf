#include "app/runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/script.h"
#include "app/windowed.h"
#include "platform/core/application.h"
#include "platform/core/dump.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/script_click.h"

#ifndef SAURHUNT_VERSION
#define SAURHUNT_VERSION "0.0.0"
#endif

namespace saurhunt {

using engine::Json;

// --- options ---------------------------------------------------------------------------

std::string UsageText() {
    return "usage: saurhunt [options]\n"
           "  --headless          run without a window or sound (fixed frame time)\n"
           "  --scene NAME        first scene to load (default: the first of the build list that exists)\n"
           "  --frames N          stop after N frames (headless default: 600)\n"
           "  --dt S              frame time of headless runs in seconds (default 1/60)\n"
           "  --seed N            seed of the shared random generator (default 1)\n"
           "  --save-dir DIR      folder of the saved progress (headless default: in memory)\n"
           "  --script FILE       drive the run with a script (see docs/FORMATS.md)\n"
           "  --dump FILE         write the state of the world as JSON at the end\n"
           "  --log FILE          copy the log to FILE\n"
           "  --screenshot FILE   render frame N (of --frames) into a PNG\n"
           "  --assets DIR        load data from DIR instead of the built-in assets\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --no-vsync          do not wait for the display's refresh\n"
           "  --max-fps N         at most N frames per second (default: no cap)\n"
           "  --help, --version\n";
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return a + " needs a value";
            into = args[++i];
            return std::nullopt;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--no-vsync") {
            out.vsync = false;
        } else if (a == "--max-fps") {
            if (auto e = value(v)) return e;
            size_t used = 0;
            int n = -1;
            try {
                n = std::stoi(v, &used);
            } catch (const std::exception&) {
            }
            if (used != v.size() || n < 0 || n > 1000)
                return "--max-fps takes a whole number from 0 (no cap) to 1000, got \"" + v + "\"";
            out.maxFps = n;
        } else if (a == "--scene") {
            if (auto e = value(out.scene)) return e;
        } else if (a == "--save-dir") {
            if (auto e = value(out.saveDir)) return e;
        } else if (a == "--script") {
            if (auto e = value(out.script)) return e;
        } else if (a == "--dump") {
            if (auto e = value(out.dump)) return e;
        } else if (a == "--log") {
            if (auto e = value(out.log)) return e;
        } else if (a == "--screenshot") {
            if (auto e = value(out.screenshot)) return e;
        } else if (a == "--assets") {
            if (auto e = value(out.assets)) return e;
        } else if (a == "--frames" || a == "--seed") {
            if (auto e = value(v)) return e;
            try {
                size_t used = 0;
                long long n = std::stoll(v, &used);
                if (used != v.size() || n < 0) throw std::invalid_argument(v);
                if (a == "--frames")
                    out.frames = n;
                else {
                    if (n > UINT32_MAX) throw std::out_of_range(v);
                    out.seed = static_cast<uint32_t>(n);
                    out.seedGiven = true;
                }
            } catch (const std::exception&) {
                return a + " takes a whole number of 0 or more, got \"" + v + "\"";
            }
        } else if (a == "--dt") {
            if (auto e = value(v)) return e;
            try {
                size_t used = 0;
                float dt = std::stof(v, &used);
                if (used != v.size() || !(dt > 0 && dt <= 1)) throw std::invalid_argument(v);
                out.dt = dt;
            } catch (const std::exception&) {
                return "--dt takes seconds above 0 and at most 1, got \"" + v + "\"";
            }
        } else if (a == "--size") {
            if (auto e = value(v)) return e;
            int w = 0, h = 0;
            char x = 0;
            std::istringstream in(v);
            if (!(in >> w >> x >> h) || x != 'x' || w < 160 || h < 120 || w > 8192 || h > 8192)
                return "--size takes WIDTHxHEIGHT, e.g. 1280x720, got \"" + v + "\"";
            out.width = w;
            out.height = h;
        } else {
            return "unknown option \"" + a + "\" (see --help)";
        }
    }
    if (out.headless && !out.screenshot.empty())
        return "--screenshot renders a frame and --headless never renders: leave out --headless";
    return std::nullopt;
}

// --- the script player ------------------------------------------------------------------

namespace {

// Finds an object by path from a scene root, active or not; first match wins.
engine::GameObject* FindForScript(engine::World& world, const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path.substr(1));
    for (std::string p; std::getline(in, p, '/');)
        if (!p.empty()) parts.push_back(p);
    if (parts.empty()) return nullptr;
    std::string tail;
    for (size_t i = 1; i < parts.size(); ++i) tail += (i > 1 ? "/" : "") + parts[i];
    for (engine::Scene* s : world.LoadedScenes())
        for (engine::GameObject* r : s->roots) {
            if (r->IsDestroyPending() || r->name != parts[0]) continue;
            if (tail.empty()) return r;
            if (engine::Transform* t = r->transform()->Find(tail)) return t->gameObject();
        }
    return nullptr;
}

engine::Component* FindComponent(engine::GameObject& go, const std::string& typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    if (!type) return nullptr;
    return go.GetComponent(*type);
}

void WriteDump(engine::World& world, const std::string& file) {
    Json dump = engine::DumpWorld(world);
    Json prefs = Json::object();
    for (const auto& [k, v] : engine::PlayerPrefs::Snapshot()) prefs[k] = v;
    dump["prefs"] = prefs;
    std::ofstream out(file);
    if (!out) throw std::runtime_error("cannot write the dump to " + file);
    out << dump.dump(1) << '\n';
}

class ScriptPlayer {
public:
    ScriptPlayer(engine::World& world, std::vector<ScriptCommand> commands)
        : world_(world), commands_(std::move(commands)) {}

    bool quit() const { return quit_; }

    void RunFrame(long long frame) {
        auto& input = engine::Input::System();
        for (auto& t : pendingTapUps_)
            if (t.first == frame) input.SetKey(t.second, false);
        std::erase_if(pendingTapUps_, [&](const auto& t) { return t.first <= frame; });
        while (next_ < commands_.size() && commands_[next_].frame <= frame) {
            Execute(commands_[next_], frame);
            ++next_;
            if (quit_) return;
        }
    }

private:
    void Execute(const ScriptCommand& c, long long frame) {
        auto& input = engine::Input::System();
        const std::string& v = c.verb;
        if (v == "axis") {
            input.SetAxis(c.name, c.number);
        } else if (v == "key") {
            input.SetKey(engine::KeyCodeFromName(c.name), c.flag);
        } else if (v == "tap") {
            engine::KeyCode k = engine::KeyCodeFromName(c.name);
            input.SetKey(k, true);
            pendingTapUps_.emplace_back(frame + 1, k);
        } else if (v == "mouse") {
            input.SetMouseButton(c.integer, c.flag);
        } else if (v == "pointer") {
            input.SetPointer({c.number, c.number2});
        } else if (v == "click") {
            engine::GameObject& go = Object(c);
            std::string why;
            if (!engine::ScriptClick(go, why)) engine::Log("click " + c.name + " did nothing: " + why);
        } else if (v == "call" || v == "set") {
            engine::GameObject& go = Object(c);
            std::string type = c.member.substr(0, c.member.find('.'));
            std::string member = c.member.substr(c.member.find('.') + 1);
            engine::Component* comp = FindComponent(go, type);
            if (!comp) throw ScriptError(c.line, c.name + " has no component " + type);
            engine::LoadContext ctx;  // its errors are prefixed with the script line below
            ctx.objectPath = c.name;
            if (v == "set") {
                try {
                    engine::SetField(*comp, member, c.json, ctx);
                } catch (const engine::DataError& e) {
                    throw ScriptError(c.line, e.what());
                }
            } else {
                engine::MessageArg arg =
                    c.json.is_null() ? engine::MessageArg{} : engine::DecodeMessageArg(c.json, ctx);
                if (!engine::CallMethod(*comp, member, arg))
                    throw ScriptError(c.line, type + " has no operation " + member);
            }
        } else if (v == "prefs") {
            engine::PlayerPrefs::SetInt(c.name, c.integer);
        } else if (v == "timescale") {
            engine::Time::timeScale = c.number;
        } else if (v == "focus") {
            if (c.flag) input.ReleaseAll();
            world_.SetApplicationPaused(c.flag);
        } else if (v == "dump") {
            WriteDump(world_, c.name);
        } else if (v == "log") {
            engine::Log(c.name);
        } else if (v == "quit") {
            quit_ = true;
            engine::Application::Quit();
        }
    }

    engine::GameObject& Object(const ScriptCommand& c) {
        engine::GameObject* go = FindForScript(world_, c.name);
        if (!go) throw ScriptError(c.line, "no object at " + c.name);
        return *go;
    }

    engine::World& world_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    bool quit_ = false;
    std::vector<std::pair<long long, engine::KeyCode>> pendingTapUps_;
};

// The first scene of the build list that has a file (the menus come first in the list, and
// a build may not carry every scene yet).
std::string FirstBuiltScene() {
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        std::string name = engine::SceneManager::SceneNameAt(i);
        if (engine::Assets::Exists("scenes/" + name + ".json")) return name;
    }
    return "";
}

std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

}  // namespace

// --- the run -----------------------------------------------------------------------------

int Run(const Options& options) {
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "saurhunt " << SAURHUNT_VERSION << '\n';
        return 0;
    }
    if (!options.log.empty() && !engine::SetLogFile(options.log)) {
        std::cerr << "saurhunt: cannot write the log file " << options.log << '\n';
        return 2;
    }
    if (!options.assets.empty()) {
        if (!std::filesystem::is_directory(options.assets)) {
            std::cerr << "saurhunt: --assets " << options.assets << " is not a folder\n";
            return 2;
        }
        engine::Assets::SetRoot(options.assets);
    }
    // Windowed runs (a window, or offscreen for --screenshot) share everything below but
    // the frame loop.
    std::unique_ptr<WindowedRun> windowed;
    if (!options.headless) {
        windowed = std::make_unique<WindowedRun>();
        if (auto e = windowed->Prepare(options)) {
            std::cerr << "saurhunt: " << *e << '\n';
            return 2;
        }
    }

    std::vector<ScriptCommand> commands;
    if (!options.script.empty()) {
        bool ok = false;
        std::string text = ReadFile(options.script, ok);
        if (!ok) {
            std::cerr << "saurhunt: cannot read the script " << options.script << '\n';
            return 2;
        }
        try {
            commands = ParseScript(text);
        } catch (const ScriptError& e) {
            std::cerr << e.what() << '\n';
            return 1;
        }
    }

    // A played game keeps its progress in the default folder; screenshot runs, like headless
    // ones, start from a fresh memory store unless told otherwise.
    std::string saveDir = options.saveDir;
    if (saveDir.empty() && windowed && !WindowedRun::IsScreenshotRun(options))
        saveDir = engine::DefaultSaveFolder();
    if (saveDir.empty()) {
        engine::PlayerPrefs::UseMemory();
    } else if (!engine::PlayerPrefs::OpenFolder(saveDir)) {
        std::cerr << "saurhunt: cannot open the saved progress in " << saveDir << '\n';
        return 2;
    }

    engine::Application::isHeadless = !windowed;
    engine::Application::ResetQuit();
    engine::Random::InitState(options.seed);
    engine::World world;
    ScriptPlayer player(world, std::move(commands));
    world.onBeforeFrame = [&](int64_t frame) { player.RunFrame(frame); };
    if (windowed) {
        if (auto e = windowed->Open(world, options)) {
            std::cerr << "saurhunt: " << *e << '\n';
            return 2;
        }
    }

    try {
        std::string scene = options.scene.empty() ? FirstBuiltScene() : options.scene;
        if (scene.empty()) {
            std::cerr << "saurhunt: no --scene given and no scene of the build list exists\n";
            return 2;
        }
        if (!engine::Assets::Exists("scenes/" + scene + ".json")) {
            std::cerr << "saurhunt: no scene named \"" << scene << "\" (looked for "
                      << engine::Assets::FullPath("scenes/" + scene + ".json") << ")\n";
            return 1;
        }
        world.LoadSceneNow(scene);
        if (windowed) {
            if (auto e = windowed->Run(world, options, [&] { return player.quit(); })) {
                std::cerr << "saurhunt: " << *e << '\n';
                return 1;
            }
        } else {
            long long frames = options.frames >= 0 ? options.frames : 600;
            for (long long f = 0; f < frames; ++f) {
                world.Step(options.dt);
                if (player.quit() || engine::Application::quitRequested()) break;
            }
        }
        if (!options.dump.empty()) WriteDump(world, options.dump);
    } catch (const ScriptError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    } catch (const engine::DataError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "saurhunt: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace saurhunt
