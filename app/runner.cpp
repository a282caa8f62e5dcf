// A run, in order: the log and the data folder, a recording to replay, the window (if
// any), the script, the saved progress, the world and its first scene, a recording to
// write, the frames, the dump.
#include "app/runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/autoplay.h"
#include "app/frame_loop.h"
#include "app/recording.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/windowed.h"
#include "game/core/game_settings.h"
#include "game/flow/how_to_hunt.h"
#include "platform/ads/ads_services.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/render_settings.h"
#include "platform/ui/screen.h"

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
constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kLogName = "saurhunt.log";
constexpr const char* kPreviousLogName = "saurhunt.prev.log";

// Where the log goes. A game played in a window keeps the terminal for what its player
// should see (a message that stops the run, the bot's lines): the log goes to --log, else to
// saurhunt.log in the data folder (the run before kept as saurhunt.prev.log). Headless,
// screenshot and replay runs (tests, tools) also write it to stderr. A data folder that takes
// no log leaves it on the terminal, so no line is lost.
void OpenLog(const Options& o, bool playedInAWindow) {
    engine::SetLogToStderr(true);
    engine::SetLogFile("");
    if (!o.log.empty() && !engine::SetLogFile(o.log))
        throw Stop{2, "saurhunt: cannot write the log file " + o.log};
    if (!playedInAWindow) return;
    if (o.log.empty()) {
        namespace fs = std::filesystem;
        fs::path dir = o.saveDir.empty() ? fs::path(engine::DefaultSaveFolder()) : fs::path(o.saveDir);
        std::error_code ec;
        if (dir.empty() || (fs::create_directories(dir, ec), ec)) return;
        fs::rename(dir / kLogName, dir / kPreviousLogName, ec);
        if (!engine::SetLogFile((dir / kLogName).string(), false)) return;
    }
    engine::SetLogToStderr(false);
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
struct ScriptText {
    std::string name, text;
};

ScriptText ReadScript(const Options& o) {
    if (o.script.empty()) return {};
    std::ifstream in(o.script, std::ios::binary);
    if (!in) throw Stop{2, "saurhunt: cannot read the script " + o.script};
    std::stringstream text;
    text << in.rdbuf();
    return {o.script, text.str()};
}

// A recording's script is not the user's: it is confined to the run's folder, and its
// messages name the recording it came in.
std::string ScriptSource(const ScriptText& script, const Options& given) {
    if (script.name.empty()) return "script";
    return given.replay.empty() ? script.name : given.replay + ": script " + script.name;
}

std::vector<ScriptCommand> Commands(const ScriptText& script, const Options& given) {
    if (script.name.empty()) return {};
    return ParseScript(script.text, ScriptSource(script, given),
                       given.replay.empty() ? ScriptOrigin::Given : ScriptOrigin::Replay);
}

std::optional<Recording> ReadReplay(const Options& o) {
    if (o.replay.empty()) return std::nullopt;
    try {
        return Recording::Read(o.replay);
    } catch (const std::runtime_error& e) {
        throw Stop{2, std::string("saurhunt: ") + e.what()};
    }
}

// A replay runs as the recorded run did: its scene, seed and script, headless.
Options AsRecorded(Options o, const Recording& r) {
    o.headless = true;
    o.scene = r.header.scene;
    o.seed = r.header.seed;
    if (r.header.adsOff) o.ads = "off";
    o.autoplay = r.header.autoplay;
    return o;
}

// A played game keeps its progress in the default folder; screenshot runs, bot runs (which
// spend coins and unlock levels by themselves) and headless runs start from a fresh memory
// store unless told otherwise. A replay starts from the progress the recorded run started
// from, in memory. Returns the save folder in use (empty: the progress is in memory).
std::string OpenSaves(const Options& o, bool playedInAWindow, const Recording* replay) {
    if (replay) {
        engine::PlayerPrefs::UseMemory();
        for (const auto& [key, value] : replay->header.prefs) engine::PlayerPrefs::SetInt(key, value);
        return {};
    }
    std::string dir = o.saveDir.empty() && playedInAWindow ? engine::DefaultSaveFolder() : o.saveDir;
    if (dir.empty()) {
        engine::PlayerPrefs::UseMemory();
        return {};
    }
    std::string why;
    if (!engine::PlayerPrefs::OpenFolder(dir, &why))
        throw Stop{2, "saurhunt: cannot keep the saved progress in " + dir + ": " + why +
                          "; the run stops so that nothing is lost (pick another folder with --save-dir)"};
    return dir;
}

// The settings live beside the saved progress (a run whose progress is in memory has the
// defaults); --set and --quality change them for this run only.
void LoadSettings(const Options& o, const std::string& saveFolder) {
    GameSettings::Load(saveFolder.empty() ? std::string()
                                          : (std::filesystem::path(saveFolder) / kSettingsFile).string());
    // A copy that does not save its progress does not write its settings either.
    if (!engine::PlayerPrefs::NotSaving().empty()) GameSettings::StopSaving();
    for (const std::string& assignment : o.settings)
        if (auto error = GameSettings::Override(assignment)) throw Stop{2, "saurhunt: " + *error};
    if (!o.quality.empty()) GameSettings::Override("quality=" + o.quality);
    if (!o.ads.empty()) GameSettings::Override("ads=" + o.ads);
}

std::unique_ptr<Recorder> StartRecording(const Options& o, const std::string& scene,
                                         const ScriptText& script) {
    if (o.record.empty()) return nullptr;
    RecordingHeader h;
    h.scene = scene;
    h.seed = o.seed;
    h.scriptName = script.name;
    h.scriptText = script.text;
    h.prefs = engine::PlayerPrefs::Snapshot();
    h.screenWidth = engine::Screen::width;
    h.screenHeight = engine::Screen::height;
    h.autoplay = o.autoplay;
    h.forPlayers = HowToHunt::forPlayers;
    const engine::Json assists = GameSettings::Assists();
    for (const auto& [name, on] : assists.items()) h.assists[name] = on.get<bool>();
    h.adsOff = !engine::AdsServices::adsOn;
    auto recorder = std::make_unique<Recorder>();
    std::string error;
    if (!recorder->Open(o.record, h, error)) throw Stop{2, "saurhunt: " + error};
    return recorder;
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
// every scene of the list yet). The bot starts at the main menu.
std::string FirstScene(const Options& o) {
    if (o.scene.empty() && o.autoplay.on) return "MainMenu";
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

void Play(const Options& given, void (*registerTypes)()) {
    UseAssets(given);
    if (registerTypes) registerTypes();
    std::optional<Recording> replay = ReadReplay(given);
    const Options o = replay ? AsRecorded(given, *replay) : given;
    OpenLog(o, !o.headless && !WindowedRun::IsScreenshotRun(o));
    std::unique_ptr<WindowedRun> windowed = PrepareWindow(o);
    ScriptText script =
        replay ? ScriptText{replay->header.scriptName, replay->header.scriptText} : ReadScript(o);
    std::vector<ScriptCommand> commands = Commands(script, given);
    const std::string saveFolder = OpenSaves(
        o, windowed && !WindowedRun::IsScreenshotRun(o) && !o.autoplay.on, replay ? &*replay : nullptr);
    LoadSettings(o, saveFolder);
    // A replay plays with the assists it was recorded with, whatever this machine's file says;
    // while recording or replaying they cannot change (the settings screen says so).
    if (replay) {
        engine::Json assists = engine::Json::object();
        for (const auto& [name, on] : replay->header.assists) assists[name] = on;
        GameSettings::UseAssists(assists);
    }
    GameSettings::LockAssists(replay || !o.record.empty());
    GameSettings::Apply();
    // F4's pick is kept for the next start (a --quality is for one run, F4's is the player's).
    engine::RenderSettings::onQualityPicked = [](engine::RenderQuality q) {
        GameSettings::Set("quality", q == engine::RenderQuality::Low      ? "low"
                                     : q == engine::RenderQuality::Medium ? "medium"
                                                                          : "high");
    };

    engine::Application::isHeadless = !windowed;
    // The card before the first level is for a person at a window, and for the replay of
    // such a run, which must see the same level.
    HowToHunt::forPlayers = replay ? replay->header.forPlayers : windowed != nullptr;
    HowToHunt::seen = false;
    engine::Application::ResetQuit();
    engine::Random::InitState(o.seed);
    if (replay) engine::Screen::SetSize(replay->header.screenWidth, replay->header.screenHeight);
    engine::World world;
    ScriptPlayer player(world, std::move(commands), ScriptSource(script, given));
    std::optional<ReplayPlayer> replayer;
    if (replay) replayer.emplace(*replay);
    std::optional<Autoplay> bot;
    if (o.autoplay.on) bot.emplace(world, o.autoplay);
    if (windowed)
        if (auto e = windowed->Open(world, o)) throw Stop{2, "saurhunt: " + *e};

    std::string scene = FirstScene(o);
    std::unique_ptr<Recorder> recorder = StartRecording(o, scene, script);
    if (recorder) {
        recorder->Attach(world);
        if (windowed) windowed->onResize = [&](int w, int h) { recorder->Resize(w, h); };
    }
    world.onBeforeFrame = [&](int64_t frame) {
        if (recorder) recorder->BeginFrame(frame);
        // What the script and the bot feed in is the program's own, not outside input.
        if (recorder) recorder->Mute(true);
        player.RunFrame(frame);
        if (bot) bot->RunFrame();
        if (recorder) recorder->Mute(false);
        if (replayer) replayer->RunFrame(world, frame);
        // The store said it in the log at start (or when it happened); the screen shows it
        // for as long as it holds.
        if (windowed) WindowedRun::ShowStatus(world, engine::PlayerPrefs::NotSaving());
    };

    world.LoadSceneNow(scene);
    if (windowed) {
        if (auto e = windowed->Run(world, o, recorder.get())) throw Stop{1, "saurhunt: " + *e};
    } else {
        FixedClock fixed(o.dt);
        std::optional<ReplayClock> replayClock;
        if (replayer) replayClock.emplace(*replayer);
        FrameClock& clock = replayClock ? static_cast<FrameClock&>(*replayClock) : fixed;
        // The bot plays until its plan is done (or it gives up) and then quits.
        long long frames = o.frames >= 0 ? o.frames
                           : replayer    ? replayer->frames()
                           : bot         ? -1
                                         : kHeadlessFrames;
        if (recorder) {
            RecordingClock recording(clock, *recorder);
            RunFrames(world, frames, recording);
        } else {
            RunFrames(world, frames, clock);
        }
    }
    if (recorder) recorder->Close();
    engine::Json sections = engine::Json::object();
    if (bot) sections["autoplay"] = bot->report().ToJson(bot->plan());
    if (!o.dump.empty()) WriteDumpFile(world, o.dump, sections);
    if (bot && !bot->report().failure().empty())
        throw Stop{1, "saurhunt: autoplay gave up: " + bot->report().failure()};
}

}  // namespace

int Run(const Options& options, void (*registerTypes)()) {
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "saurhunt " << SAURHUNT_VERSION << '\n';
        return 0;
    }
    try {
        Play(options, registerTypes);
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
