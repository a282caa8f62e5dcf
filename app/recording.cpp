/*
 * Turns outside input into lines of JSON and back. Recorder writes a header line and then one line
 * per frame, filled by the hooks that Attach sets on the world. Recording::Read loads such a file
 * whole, and ReplayPlayer hands each frame's events to Play. A frame's time has to be told before
 * BeginFrame, which copies it, and events count only between the first BeginFrame and Close.
 * ToJson and Play are two sides of one format, so a change to one needs the same change in the
 * other.
 */
#include "app/recording.h"

#include <stdexcept>

#include "platform/ui/screen.h"

namespace saurhunt {
namespace {

using nlohmann::json;

// The magic is a key of the header and the version is its value, so Read checks both with one
// lookup.
constexpr const char* kMagic = "saurhunt-recording";
constexpr int kVersion = 1;

const char* SourceName(engine::InputSource s) {
    switch (s) {
        case engine::InputSource::Script:
            return "script";
        case engine::InputSource::Device:
            return "device";
        case engine::InputSource::OnScreen:
            return "onscreen";
        case engine::InputSource::Gamepad:
            return "gamepad";
    }
    return "device";
}

engine::InputSource SourceFromName(const std::string& s) {
    if (s == "script") return engine::InputSource::Script;
    if (s == "gamepad") return engine::InputSource::Gamepad;
    if (s == "device") return engine::InputSource::Device;
    throw std::runtime_error("unknown input source \"" + s + "\"");
}

// Each kind has a key of its own, by which Play tells the events apart. Pointer, touch and release
// events are written without their source.
json ToJson(const engine::InputEvent& e) {
    using K = engine::InputEvent::Kind;
    switch (e.kind) {
        case K::Axis:
            return {{"axis", e.axis}, {"v", e.value}, {"src", SourceName(e.source)}};
        case K::Key:
            // Keys go by name, so the file does not depend on the numbers behind KeyCode.
            return {{"key", engine::KeyName(e.key)}, {"down", e.down}, {"src", SourceName(e.source)}};
        case K::MouseButton:
            return {{"mouse", e.index}, {"down", e.down}, {"src", SourceName(e.source)}};
        case K::Pointer:
            return {{"pointer", {e.position.x, e.position.y}}};
        case K::Touch:
            return {{"touch", e.index}, {"at", {e.position.x, e.position.y}}, {"down", e.down}};
        case K::ReleaseAll:
            return {{"release", true}};
    }
    return json::object();
}

// A recorded event back as what to do with it; throws on anything it does not know.
void Play(engine::World& world, const json& e) {
    auto& input = world.GetSystem<engine::InputSystem>();
    engine::InputEvent ev;
    using K = engine::InputEvent::Kind;
    // A field that is missing or of the wrong type makes at or get throw a json exception, which
    // RunFrame reports as a damaged event. The runtime_errors thrown here pass through RunFrame
    // with their own text.
    if (e.contains("axis")) {
        ev.kind = K::Axis;
        ev.axis = e.at("axis").get<std::string>();
        ev.value = e.at("v").get<float>();
        ev.source = SourceFromName(e.at("src").get<std::string>());
    } else if (e.contains("key")) {
        ev.kind = K::Key;
        ev.key = engine::KeyCodeFromName(e.at("key").get<std::string>());
        if (ev.key == engine::KeyCode::None) throw std::runtime_error("unknown key " + e.at("key").dump());
        ev.down = e.at("down").get<bool>();
        ev.source = SourceFromName(e.at("src").get<std::string>());
    } else if (e.contains("mouse")) {
        ev.kind = K::MouseButton;
        ev.index = e.at("mouse").get<int>();
        ev.down = e.at("down").get<bool>();
        ev.source = SourceFromName(e.at("src").get<std::string>());
    } else if (e.contains("pointer")) {
        ev.kind = K::Pointer;
        ev.position = {e.at("pointer").at(0).get<float>(), e.at("pointer").at(1).get<float>()};
    } else if (e.contains("touch")) {
        ev.kind = K::Touch;
        ev.index = e.at("touch").get<int>();
        ev.position = {e.at("at").at(0).get<float>(), e.at("at").at(1).get<float>()};
        ev.down = e.at("down").get<bool>();
    } else if (e.contains("release")) {
        ev.kind = K::ReleaseAll;
    } else if (e.contains("pause")) {
        // Pause and resize are not InputEvents: they act on the world or the screen directly and
        // return before Apply.
        return world.SetApplicationPaused(e.at("pause").get<bool>());
    } else if (e.contains("resize")) {
        return engine::Screen::SetSize(e.at("resize").at(0).get<int>(), e.at("resize").at(1).get<int>());
    } else {
        throw std::runtime_error("an event of no known kind: " + e.dump().substr(0, 80));
    }
    input.Apply(ev);
}

}  // namespace

// --- recording ---------------------------------------------------------------------------

bool Recorder::Open(const std::string& file, const RecordingHeader& h, std::string& error) {
    // Empties an existing file of that name.
    out_.open(file, std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + file;
        return false;
    }
    file_ = file;
    json prefs = json::object();
    for (const auto& [k, v] : h.prefs) prefs[k] = v;
    json header = {{kMagic, kVersion},
                   {"scene", h.scene},
                   {"seed", h.seed},
                   {"screen", {h.screenWidth, h.screenHeight}},
                   {"prefs", prefs}};
    // The script and autoplay keys are left out when the run had neither; Read tests for them
    // before it uses them.
    if (!h.scriptName.empty()) header["script"] = {{"name", h.scriptName}, {"text", h.scriptText}};
    if (h.autoplay.on)
        header["autoplay"] = {{"dinos", h.autoplay.DinosText()}, {"levels", h.autoplay.LevelsText()}};
    // The indent of -1 keeps the JSON on one line, which Read depends on as it parses line by
    // line. The replace handler swaps bytes that are not valid UTF-8, say in a script's text,
    // where the default would throw.
    out_ << header.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    open_ = true;
    return true;
}

// Both hooks hold a pointer to this recorder, so it must stay alive until Close removes them. They
// replace whatever observer and pause handler were set before.
void Recorder::Attach(engine::World& world) {
    world_ = &world;
    world.GetSystem<engine::InputSystem>().observer = [this](const engine::InputEvent& e) {
        if (!muted_) Add(ToJson(e));
    };
    world.onApplicationPaused = [this](bool paused) {
        if (!muted_) Add({{"pause", paused}});
    };
}

// The previous frame is written only now, because events could still join it after its step. The
// first call has nothing to write.
void Recorder::BeginFrame(long long) {
    if (inFrame_) Flush();
    frame_ = RecordedFrame{nextDt_, {}};
    inFrame_ = true;
}

void Recorder::Resize(int width, int height) {
    Add({{"resize", {width, height}}});
}

// Drops what arrives before the first BeginFrame, when there is no frame to hold it, and after
// Close.
void Recorder::Add(json event) {
    if (open_ && inFrame_) frame_.events.push_back(std::move(event));
}

// A frame without events has no "e": a quiet one of half a second is written as {"dt":0.5}.
void Recorder::Flush() {
    json line = {{"dt", frame_.dt}};
    if (!frame_.events.empty()) line["e"] = frame_.events;
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

// A second call returns at once, so an explicit Close followed by the destructor's does not write
// the last frame twice.
void Recorder::Close() {
    if (!open_) return;
    if (inFrame_) Flush();
    inFrame_ = false;
    open_ = false;
    out_.flush();
    if (world_) {
        // world_ is a plain pointer that cannot tell whether its world still exists, so it is
        // compared with the current world before it is used.
        if (auto* w = engine::World::CurrentOrNull(); w == world_) {
            world_->GetSystem<engine::InputSystem>().observer = nullptr;
            world_->onApplicationPaused = nullptr;
        }
    }
}

// --- reading and replaying -----------------------------------------------------------------

Recording Recording::Read(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the recording " + file);
    Recording r;
    std::string line;
    int lineNo = 0;
    try {
        if (!std::getline(in, line)) throw std::runtime_error("it is empty");
        ++lineNo;
        json h = json::parse(line);
        // value() gives 0 when the key is absent, so other JSON and other versions both fail here.
        // The test for an object comes first because value() throws on anything else.
        if (!h.is_object() || h.value(kMagic, 0) != kVersion)
            throw std::runtime_error("not a recording of this game (version " + std::to_string(kVersion) +
                                     ")");
        r.header.scene = h.at("scene").get<std::string>();
        r.header.seed = h.at("seed").get<uint32_t>();
        r.header.screenWidth = h.at("screen").at(0).get<int>();
        r.header.screenHeight = h.at("screen").at(1).get<int>();
        for (const auto& [k, v] : h.at("prefs").items()) r.header.prefs[k] = v.get<int>();
        if (h.contains("script")) {
            r.header.scriptName = h["script"].at("name").get<std::string>();
            r.header.scriptText = h["script"].at("text").get<std::string>();
        }
        if (h.contains("autoplay")) {
            r.header.autoplay.on = true;
            // The lists go through the same setters as on the command line, so a bad list in the
            // file is refused too.
            if (auto bad = r.header.autoplay.SetDinos(h["autoplay"].at("dinos").get<std::string>()))
                throw std::runtime_error("the autoplay header: " + *bad);
            if (auto bad = r.header.autoplay.SetLevels(h["autoplay"].at("levels").get<std::string>()))
                throw std::runtime_error("the autoplay header: " + *bad);
        }
        while (std::getline(in, line)) {
            ++lineNo;
            // Blank lines are skipped after being counted, which keeps the line numbers of later
            // errors right.
            if (line.empty()) continue;
            json f = json::parse(line);
            RecordedFrame frame;
            frame.dt = f.at("dt").get<float>();
            if (f.contains("e"))
                for (const json& e : f.at("e")) frame.events.push_back(e);
            r.frames.push_back(std::move(frame));
        }
    } catch (const std::exception& e) {
        // The library's own words stay out of it: the file and line say where to look.
        std::string what = dynamic_cast<const json::exception*>(&e) ? "not a line of a recording" : e.what();
        throw std::runtime_error(file + ":" + std::to_string(lineNo) + ": " + what);
    }
    return r;
}

// A frame outside the recording feeds nothing, so a run with a higher --frames goes on without
// outside input.
void ReplayPlayer::RunFrame(engine::World& world, long long frame) {
    if (frame < 0 || frame >= frames()) return;
    for (const json& e : recording_.frames[static_cast<size_t>(frame)].events) {
        try {
            Play(world, e);
        } catch (const json::exception&) {
            throw std::runtime_error("frame " + std::to_string(frame) +
                                     " of the recording holds a damaged event");
        }
    }
}

// Gives 0 outside the recording, so frames past its end run with no time passing.
float ReplayPlayer::FrameTime(long long frame) const {
    if (frame < 0 || frame >= frames()) return 0;
    return recording_.frames[static_cast<size_t>(frame)].dt;
}

}  // namespace saurhunt
