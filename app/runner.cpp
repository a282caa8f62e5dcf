// A run, in order: the log and the data folder, the window (if any), the script, the saved
// progress, the world and its first scene, the frames, the dump.
#include "app/runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/frame_loop.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/windowed.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"

#ifndef SAURHUNT_VERSION
#define SAURHUNT_VERSION "0.0.0"
#endif

namespace saurhunt {
namespace {

// Ends a run before or between its steps with a message and an exit status.
struct Stop {
    int status;
    std::string message;
};

constexpr long long kHeadlessFrames = 600;

void OpenLog(const Options& o) {
    if (!o.log.empty() && !engine::SetLogFile(o.log))
        throw Stop{2, "saurhunt: cannot write the log file " + o.log};
}

void UseAssets(const Options& o) {
    if (o.assets.empty()) return;
    if (!std::filesystem::is_directory(o.assets))
        throw Stop{2, "saurhunt: --assets " + o.assets + " is not a folder"};
    engine::Assets::SetRoot(o.assets);
}

// Windowed runs (a window, or offscreen for --screenshot) share everything but the clock.
std::unique_ptr<WindowedRun> PrepareWindow(const Options& o) {
    if (o.headless) return nullptr;
    auto windowed = std::make_unique<WindowedRun>();
    if (auto e = windowed->Prepare(o)) throw Stop{2, "saurhunt: " + *e};
    return windowed;
}

// The whole script is read before frame 0, so a bad line stops the run before it starts.
std::vector<ScriptCommand> ReadScript(const Options& o) {
    if (o.script.empty()) return {};
    std::ifstream in(o.script, std::ios::binary);
    if (!in) throw Stop{2, "saurhunt: cannot read the script " + o.script};
    std::stringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), o.script);
}

// A played game keeps its progress in the default folder; screenshot runs, like headless
// ones, start from a fresh memory store unless told otherwise.
void OpenSaves(const Options& o, bool playedInAWindow) {
    std::string dir = o.saveDir.empty() && playedInAWindow ? engine::DefaultSaveFolder() : o.saveDir;
    if (dir.empty()) return engine::PlayerPrefs::UseMemory();
    if (!engine::PlayerPrefs::OpenFolder(dir))
        throw Stop{2, "saurhunt: cannot keep the saved progress in " + dir +
                          " (not a folder that can be written); the run stops so that nothing is lost"};
}

// The scenes the data folder has, for the message that names a missing one.
std::string SceneList() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(engine::Assets::FullPath("scenes"), ec))
        if (e.path().extension() == ".json" && e.path().stem() != "build")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    return list;
}

// The --scene, or the first scene of the build list that has a file (a build may not carry
// every scene of the list yet).
std::string FirstScene(const Options& o) {
    if (!o.scene.empty()) {
        if (!engine::Assets::Exists("scenes/" + o.scene + ".json"))
            throw Stop{1, "saurhunt: no scene named \"" + o.scene + "\" (looked for " +
                              engine::Assets::FullPath("scenes/" + o.scene + ".json") +
                              "); the scenes are: " + SceneList()};
        return o.scene;
    }
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        std::string name = engine::SceneManager::SceneNameAt(i);
        if (engine::Assets::Exists("scenes/" + name + ".json")) return name;
    }
    throw Stop{2, "saurhunt: no --scene given and no scene of the build list exists"};
}

void Play(const Options& o) {
    OpenLog(o);
    UseAssets(o);
    std::unique_ptr<WindowedRun> windowed = PrepareWindow(o);
    std::vector<ScriptCommand> commands = ReadScript(o);
    OpenSaves(o, windowed && !WindowedRun::IsScreenshotRun(o));

    engine::Application::isHeadless = !windowed;
    engine::Application::ResetQuit();
    engine::Random::InitState(o.seed);
    engine::World world;
    ScriptPlayer script(world, std::move(commands), o.script);
    world.onBeforeFrame = [&](int64_t frame) { script.RunFrame(frame); };
    if (windowed)
        if (auto e = windowed->Open(world, o)) throw Stop{2, "saurhunt: " + *e};

    world.LoadSceneNow(FirstScene(o));
    if (windowed) {
        if (auto e = windowed->Run(world, o)) throw Stop{1, "saurhunt: " + *e};
    } else {
        FixedClock clock(o.dt);
        RunFrames(world, o.frames >= 0 ? o.frames : kHeadlessFrames, clock);
    }
    if (!o.dump.empty()) WriteDumpFile(world, o.dump);
}

}  // namespace

int Run(const Options& options) {
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "saurhunt " << SAURHUNT_VERSION << '\n';
        return 0;
    }
    try {
        Play(options);
        return 0;
    } catch (const Stop& stop) {
        std::cerr << stop.message << '\n';
        return stop.status;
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
}

}  // namespace saurhunt
