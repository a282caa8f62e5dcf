// A run, in order: the log and the data folder, a recording to replay, the window (if
// any), the script, the saved progress, the world and its first scene, a recording to
// write, the frames, the dump.
#include "app/runner.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/autoplay.h"
#include "app/frame_loop.h"
#include "app/recording.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/windowed.h"
#include "game/core/controls_table.h"
#include "game/core/game_settings.h"
#include "game/flow/how_to_hunt.h"
#include "platform/ads/ads_services.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/font.h"
#include "platform/render/render_settings.h"
#include "platform/ui/screen.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_main_loop.h"
#include "platform/web/web_page.h"
#endif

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
    h.run = GameSettings::Choice("run");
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

// One run from its first step to its last. The frames run in between, all at once
// (RunAll) or one per call from the browser (Frame): the run's state lives here, not on a
// stack that the browser's frame callbacks would outlive.
class Session {
public:
    Session(const Options& given, void (*registerTypes)()) {
        UseAssets(given);
        if (registerTypes) registerTypes();
        replay_ = ReadReplay(given);
        o_ = replay_ ? AsRecorded(given, *replay_) : given;
        OpenLog(o_, !o_.headless && !WindowedRun::IsScreenshotRun(o_));
        windowed_ = PrepareWindow(o_);
        ScriptText script =
            replay_ ? ScriptText{replay_->header.scriptName, replay_->header.scriptText} : ReadScript(o_);
        std::vector<ScriptCommand> commands = Commands(script, given);
        const std::string saveFolder =
            OpenSaves(o_, windowed_ && !WindowedRun::IsScreenshotRun(o_) && !o_.autoplay.on,
                      replay_ ? &*replay_ : nullptr);
        LoadSettings(o_, saveFolder);
        // A replay plays with the assists it was recorded with, whatever this machine's file says;
        // while recording or replaying they cannot change (the settings screen says so).
        if (replay_) {
            engine::Json assists = engine::Json::object();
            for (const auto& [name, on] : replay_->header.assists) assists[name] = on;
            GameSettings::UseAssists(assists);
            GameSettings::Override("run=" +
                                   (replay_->header.run.empty() ? std::string("hold") : replay_->header.run));
        }
        GameSettings::LockAssists(replay_ || !o_.record.empty());
        GameSettings::Apply();
        // The UI makes room for larger text with the fonts' own measures, headless too, so a
        // bot or a script meets the screens a player sees.
        engine::render_detail::InstallTextMeasure();
        // F4's pick is kept for the next start (a --quality is for one run, F4's is the player's).
        engine::RenderSettings::onQualityPicked = [](engine::RenderQuality q) {
            GameSettings::Set("quality", q == engine::RenderQuality::Low      ? "low"
                                         : q == engine::RenderQuality::Medium ? "medium"
                                                                              : "high");
        };

        engine::Application::isHeadless = !windowed_;
        // The card before the first level is for a person at a window, and for the replay of
        // such a run, which must see the same level.
        HowToHunt::forPlayers = replay_ ? replay_->header.forPlayers : windowed_ != nullptr;
        HowToHunt::seen = false;
        engine::Application::ResetQuit();
        engine::Random::InitState(o_.seed);
        if (replay_) engine::Screen::SetSize(replay_->header.screenWidth, replay_->header.screenHeight);
        world_ = std::make_unique<engine::World>();
        engine::World& world = *world_;
        player_ = std::make_unique<ScriptPlayer>(world, std::move(commands), ScriptSource(script, given));
        if (replay_) replayer_.emplace(*replay_);
        if (o_.autoplay.on) bot_.emplace(world, o_.autoplay);
        if (windowed_)
            if (auto e = windowed_->Open(world, o_)) throw Stop{2, "saurhunt: " + *e};

        std::string scene = FirstScene(o_);
        recorder_ = StartRecording(o_, scene, script);
        if (recorder_) {
            recorder_->Attach(world);
            if (windowed_) windowed_->onResize = [this](int w, int h) { recorder_->Resize(w, h); };
        }
        world.onBeforeFrame = [this](int64_t frame) {
            if (recorder_) recorder_->BeginFrame(frame);
            // What the script and the bot feed in is the program's own, not outside input.
            if (recorder_) recorder_->Mute(true);
            player_->RunFrame(frame);
            if (bot_) bot_->RunFrame();
            if (recorder_) recorder_->Mute(false);
            if (replayer_) replayer_->RunFrame(*world_, frame);
            // The store said it in the log at start (or when it happened); the screen shows it
            // for as long as it holds.
            if (windowed_) WindowedRun::ShowStatus(*world_, engine::PlayerPrefs::NotSaving());
        };

        world.LoadSceneNow(scene);
        StartClock();
    }

    bool windowed() const { return windowed_ != nullptr; }
    // One frame; false once the run is over (then Finish).
    bool Frame() { return RunFrame(*world_, done_, frames_, *clock_); }
    void RunAll() { RunFrames(*world_, frames_, *clock_); }

    void Finish() {
        if (windowed_)
            if (auto e = windowed_->End(*world_, o_)) throw Stop{1, "saurhunt: " + *e};
        if (recorder_) recorder_->Close();
        engine::Json sections = engine::Json::object();
        if (bot_) sections["autoplay"] = bot_->report().ToJson(bot_->plan());
        if (!o_.dump.empty()) WriteDumpFile(*world_, o_.dump, sections);
        if (bot_ && !bot_->report().failure().empty())
            throw Stop{1, "saurhunt: autoplay gave up: " + bot_->report().failure()};
    }

private:
    void StartClock() {
        if (windowed_) {
            windowed_->Begin(o_, recorder_.get());
            clock_ = &windowed_->clock();
            frames_ = windowed_->frames();
            return;
        }
        fixed_.emplace(o_.dt);
        if (replayer_) replayClock_.emplace(*replayer_);
        FrameClock& inner = replayClock_ ? static_cast<FrameClock&>(*replayClock_) : *fixed_;
        if (recorder_) recording_.emplace(inner, *recorder_);
        clock_ = recording_ ? static_cast<FrameClock*>(&*recording_) : &inner;
        // The bot plays until its plan is done (or it gives up) and then quits.
        frames_ = o_.frames >= 0 ? o_.frames : replayer_ ? replayer_->frames() : bot_ ? -1 : kHeadlessFrames;
    }

    Options o_;
    std::optional<Recording> replay_;
    std::unique_ptr<WindowedRun> windowed_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<ScriptPlayer> player_;
    std::optional<ReplayPlayer> replayer_;
    std::optional<Autoplay> bot_;
    std::unique_ptr<Recorder> recorder_;
    std::optional<FixedClock> fixed_;
    std::optional<ReplayClock> replayClock_;
    std::optional<RecordingClock> recording_;
    FrameClock* clock_ = nullptr;
    long long frames_ = 0, done_ = 0;
};

// A run's failure as its message on stderr and its exit status.
int Guarded(const std::function<void()>& step) {
    try {
        step();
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
    if (options.printControls) {
        std::cout << ControlsTable::Markdown();
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // A page keeps its saves in the browser's storage: each write is copied there.
    engine::Application::SetSaveWrittenHandler(engine::web::SyncSaves);
#endif
    std::unique_ptr<Session> session;
    if (int status = Guarded([&] { session = std::make_unique<Session>(options, registerTypes); }))
        return status;
#ifdef __EMSCRIPTEN__
    // The page calls each frame of a window; the run ends (its dump, its status on the
    // console) when the frames do. Headless runs (node) loop here as everywhere.
    if (session->windowed()) {
        auto* run = session.release();
        engine::web::RunMainLoop(
            [run] {
                bool more = false;
                if (int status = Guarded([&] { more = run->Frame(); })) engine::web::Exit(status);
                return more;
            },
            [run] {
                int status = Guarded([&] { run->Finish(); });
                delete run;
                engine::web::Exit(status);
            });
        return 0;
    }
#endif
    return Guarded([&] {
        session->RunAll();
        session->Finish();
    });
}

}  // namespace saurhunt
