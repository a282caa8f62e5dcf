/*
 * Writes the outside input of a run to a file of JSON lines and reads it back for a replay. The
 * first line is a header with the starting conditions, then comes one line per frame, then a
 * closing line with the frame count and a SHA-256 digest of the lines before it. Recorder gathers
 * events between two BeginFrame calls and writes them through RecordingWriter, which keeps the
 * digest. Recording::Read checks the whole file before it returns, and ReplayPlayer then feeds the
 * events of a frame into the world.
 */
#include "app/recording.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/script_verbs.h"
#include "game/core/game_settings.h"
#include "platform/core/log.h"
#include "platform/ui/screen.h"

namespace saurhunt {
namespace {

using nlohmann::json;

// The key that marks a header; its value is kVersion. ReadHeader looks for it before anything
// else.
constexpr const char* kMagic = "saurhunt-recording";
// 2: the closing line with the frame count and the digest.
constexpr int kVersion = 2;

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

// The key that names the kind ("axis", "key", "mouse" and so on) is what ReadEvent later tells the
// events apart by, so the two functions must change together. Pointer, touch and release events
// carry no source, and reading them back leaves the source at its default.
json ToJson(const engine::InputEvent& e) {
    using K = engine::InputEvent::Kind;
    switch (e.kind) {
        case K::Axis:
            return {{"axis", e.axis}, {"v", e.value}, {"src", SourceName(e.source)}};
        case K::Key:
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

// --- reading events back ------------------------------------------------------------------
// Every value is checked as it is read, so a replay never meets an event it cannot play.

constexpr size_t kMostEventsPerFrame = 2048;
// Counted in bytes, not characters.
constexpr size_t kMostAxisName = 256;
constexpr int kMostScreenSide = 32768;

// Messages leave out the place in the file: Recording::Read catches the exception and puts the
// file name and line number in front. Being noreturn, it can end functions such as Whole without a
// return value.
[[noreturn]] void Bad(const std::string& message) {
    throw std::runtime_error(message);
}

// The result refers into o, so o has to outlive it.
const json& Member(const json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) Bad(where + " has no \"" + key + "\"");
    return *it;
}

// Only the keys of its kind: anything else is a line that was changed by hand or damaged.
void OnlyKeys(const json& o, std::initializer_list<const char*> keys, const std::string& where) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            Bad(where + ": unknown field " + engine::Quote(key));
    }
}

float Number(const json& v, const std::string& what) {
    if (!v.is_number()) Bad(what + " must be a number");
    double d = v.get<double>();
    // The value is checked as a double, before it is narrowed: 1e39 is a fine double but beyond
    // the largest float, about 3.4e38. Written as a negated comparison, the test refuses NaN as
    // well.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) Bad(what + " is too large");
    return static_cast<float>(d);
}

// Both lo and hi are allowed. A number written with a fraction, even 3.0, is not an integer to the
// JSON library and is refused.
long long Whole(const json& v, const std::string& what, long long lo, long long hi) {
    if (v.is_number_unsigned()) {
        // The upper limit is compared unsigned first. Read as signed, 18446744073709551615 would
        // become -1 and pass for a range that starts at INT32_MIN.
        if (v.get<uint64_t>() <= static_cast<uint64_t>(hi) && v.get<long long>() >= lo)
            return v.get<long long>();
    } else if (v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi) {
        return v.get<long long>();
    }
    Bad(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
}

// No conversion takes place: 1 and "true" are refused just like any other value that is not a
// boolean.
bool Bool(const json& v, const std::string& what) {
    if (!v.is_boolean()) Bad(what + " must be true or false");
    return v.get<bool>();
}

std::string Text(const json& v, const std::string& what) {
    if (!v.is_string()) Bad(what + " must be a string");
    return v.get<std::string>();
}

engine::Vector2 Pair(const json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 2) Bad(what + " must be [x, y]");
    return {Number(v[0], what + "[0]"), Number(v[1], what + "[1]")};
}

engine::InputSource Source(const json& e, const std::string& where) {
    std::string s = Text(Member(e, "src", where), where + " src");
    if (s == "script") return engine::InputSource::Script;
    if (s == "gamepad") return engine::InputSource::Gamepad;
    if (s == "device") return engine::InputSource::Device;
    Bad(where + ": unknown input source " + engine::Quote(s));
}

// The first kind key found decides, and OnlyKeys then refuses everything that does not belong to
// that kind. An object with both "axis" and "key" is therefore read as an axis event and fails on
// the unknown field "key".
RecordedEvent ReadEvent(const json& e, const std::string& where) {
    if (!e.is_object()) Bad(where + " is not an object");
    RecordedEvent r;
    engine::InputEvent& ev = r.input;
    using K = engine::InputEvent::Kind;
    if (e.contains("axis")) {
        OnlyKeys(e, {"axis", "v", "src"}, where);
        ev.kind = K::Axis;
        ev.axis = Text(e["axis"], where + " axis");
        if (ev.axis.empty() || ev.axis.size() > kMostAxisName)
            Bad(where + ": an axis name has 1 to " + std::to_string(kMostAxisName) + " bytes");
        ev.value = Number(Member(e, "v", where), where + " v");
        ev.source = Source(e, where);
    } else if (e.contains("key")) {
        OnlyKeys(e, {"key", "down", "src"}, where);
        ev.kind = K::Key;
        std::string name = Text(e["key"], where + " key");
        // Keys are stored by name, so a recording does not depend on the numbers behind KeyCode.
        // None is the answer for a name that is not known.
        ev.key = engine::KeyCodeFromName(name);
        if (ev.key == engine::KeyCode::None) Bad(where + ": unknown key " + engine::Quote(name));
        ev.down = Bool(Member(e, "down", where), where + " down");
        ev.source = Source(e, where);
    } else if (e.contains("mouse")) {
        OnlyKeys(e, {"mouse", "down", "src"}, where);
        ev.kind = K::MouseButton;
        ev.index = static_cast<int>(Whole(e["mouse"], where + " mouse", 0, 2));
        ev.down = Bool(Member(e, "down", where), where + " down");
        ev.source = Source(e, where);
    } else if (e.contains("pointer")) {
        OnlyKeys(e, {"pointer"}, where);
        ev.kind = K::Pointer;
        ev.position = Pair(e["pointer"], where + " pointer");
    } else if (e.contains("touch")) {
        OnlyKeys(e, {"touch", "at", "down"}, where);
        ev.kind = K::Touch;
        // Any 32-bit number is accepted, negative ones too, because the index identifies a touch
        // and is not a position in a list here.
        ev.index = static_cast<int>(Whole(e["touch"], where + " touch", INT32_MIN, INT32_MAX));
        ev.position = Pair(Member(e, "at", where), where + " at");
        ev.down = Bool(Member(e, "down", where), where + " down");
    } else if (e.contains("release")) {
        OnlyKeys(e, {"release"}, where);
        if (e["release"] != true) Bad(where + ": release must be true");
        ev.kind = K::ReleaseAll;
    } else if (e.contains("pause")) {
        OnlyKeys(e, {"pause"}, where);
        // Pause and resize are not input events, so they set the kind of the RecordedEvent itself
        // and leave its input untouched. ReplayPlayer::RunFrame chooses by that kind.
        r.kind = RecordedEvent::Kind::Pause;
        r.paused = Bool(e["pause"], where + " pause");
    } else if (e.contains("resize")) {
        OnlyKeys(e, {"resize"}, where);
        const json& size = e["resize"];
        if (!size.is_array() || size.size() != 2) Bad(where + " resize must be [width, height]");
        r.kind = RecordedEvent::Kind::Resize;
        r.width = static_cast<int>(Whole(size[0], where + " width", 1, kMostScreenSide));
        r.height = static_cast<int>(Whole(size[1], where + " height", 1, kMostScreenSide));
    } else {
        Bad(where + " is of no known kind");
    }
    return r;
}

RecordedFrame ReadFrame(const json& f) {
    if (!f.is_object()) Bad("a frame line is an object");
    OnlyKeys(f, {"dt", "e"}, "the frame");
    RecordedFrame frame;
    frame.dt = Number(Member(f, "dt", "the frame"), "dt");
    if (frame.dt < 0) Bad("dt must be 0 or more");
    // Flush leaves "e" out of frames without events, so its absence is normal and gives an empty
    // list.
    if (f.contains("e")) {
        const json& events = f["e"];
        if (!events.is_array()) Bad("e must be a list of events");
        if (events.size() > kMostEventsPerFrame)
            Bad("more than " + std::to_string(kMostEventsPerFrame) + " events in one frame");
        for (size_t i = 0; i < events.size(); ++i)
            frame.events.push_back(ReadEvent(events[i], "event " + std::to_string(i)));
    }
    return frame;
}

// A scene name as the runner looks it up (scenes/NAME.json): a plain name.
bool IsSceneName(const std::string& s) {
    return !s.empty() && s.size() <= 256 && s.find_first_of("/\\") == std::string::npos && s != "." &&
           s != ".." && ScriptVerbs::IsPrintableUtf8(s);
}

RecordingHeader ReadHeader(const json& h) {
    if (!h.is_object() || !h.contains(kMagic)) Bad("not a recording of this game");
    // The version is compared before the fields are checked, so a recording of another version is
    // reported as such and not as one with unknown fields.
    if (h[kMagic] != kVersion)
        Bad("a recording of version " + engine::Excerpt(h[kMagic]) + "; this build replays version " +
            std::to_string(kVersion) + " (record it again)");
    OnlyKeys(
        h,
        {kMagic, "scene", "seed", "screen", "prefs", "script", "autoplay", "window", "assists", "run", "ads"},
        "the header");
    RecordingHeader r;
    r.scene = Text(Member(h, "scene", "the header"), "scene");
    if (!IsSceneName(r.scene)) Bad("the scene " + engine::Quote(r.scene) + " is not a scene name");
    r.seed = static_cast<uint32_t>(Whole(Member(h, "seed", "the header"), "seed", 0, UINT32_MAX));
    const json& screen = Member(h, "screen", "the header");
    if (!screen.is_array() || screen.size() != 2) Bad("screen must be [width, height]");
    r.screenWidth = static_cast<int>(Whole(screen[0], "the screen's width", 1, kMostScreenSide));
    r.screenHeight = static_cast<int>(Whole(screen[1], "the screen's height", 1, kMostScreenSide));
    const json& prefs = Member(h, "prefs", "the header");
    if (!prefs.is_object()) Bad("prefs must be an object");
    // The preferences are whole numbers within 32 bits, so the cast to int keeps every value.
    for (const auto& [k, v] : prefs.items())
        r.prefs[k] = static_cast<int>(Whole(v, "prefs " + engine::Quote(k), INT32_MIN, INT32_MAX));
    // From here on the members are optional. Recorder::Open leaves them out when they do not
    // apply, and a missing one keeps the default of RecordingHeader.
    if (h.contains("script")) {
        const json& script = h["script"];
        if (!script.is_object()) Bad("script must be {\"name\", \"text\"}");
        OnlyKeys(script, {"name", "text"}, "the script");
        r.scriptName = Text(Member(script, "name", "the script"), "the script's name");
        r.scriptText = Text(Member(script, "text", "the script"), "the script's text");
        // The name stands in the script's messages.
        if (r.scriptName.empty() || r.scriptName.size() > 4096 || !ScriptVerbs::IsPrintableUtf8(r.scriptName))
            Bad("the script's name must be printable text of at most 4096 bytes");
    }
    if (h.contains("autoplay")) {
        const json& a = h["autoplay"];
        if (!a.is_object()) Bad("autoplay must be {\"dinos\", \"levels\"}");
        OnlyKeys(a, {"dinos", "levels"}, "autoplay");
        r.autoplay.on = true;
        // The same setters serve the command line, so a list in the header has to meet the same
        // rules as one typed after --autoplay-dino or --autoplay-levels.
        if (auto bad = r.autoplay.SetDinos(Text(Member(a, "dinos", "autoplay"), "autoplay dinos")))
            Bad("the autoplay header: " + *bad);
        if (auto bad = r.autoplay.SetLevels(Text(Member(a, "levels", "autoplay"), "autoplay levels")))
            Bad("the autoplay header: " + *bad);
    }
    if (h.contains("window")) {
        if (!h["window"].is_boolean()) Bad("window must be true or false");
        r.forPlayers = h["window"].get<bool>();
    }
    if (h.contains("assists")) {
        const json& a = h["assists"];
        if (!a.is_object()) Bad("assists must be an object of assist names and true or false");
        for (const auto& [name, on] : a.items()) {
            const GameSettings::Setting* s = GameSettings::Find(name);
            // A name that exists but belongs to an ordinary setting is refused too; only settings
            // marked as an assist may be changed through this member.
            if (!s || !s->assist) Bad("assists: " + engine::Quote(name) + " is not an assist");
            if (!on.is_boolean()) Bad("assists " + engine::Quote(name) + " must be true or false");
            r.assists[name] = on.get<bool>();
        }
    }
    if (h.contains("run")) {
        // The result is used without a null check, so GameSettings has to keep a setting called
        // "run" that has choices. The allowed modes come from there, while the message below
        // spells them out and must be kept in step.
        const GameSettings::Setting* run = GameSettings::Find("run");
        const json& mode = h["run"];
        bool known = false;
        for (const char* c : run->choices)
            known = known || (mode.is_string() && mode.get<std::string>() == c);
        if (!known) Bad("run must be \"hold\" or \"toggle\", got " + engine::Excerpt(mode));
        r.run = mode.get<std::string>();
    }
    if (h.contains("ads")) {
        if (!h["ads"].is_boolean()) Bad("ads must be true or false");
        // The file says whether ads are on, the header field whether they are off, hence the
        // negation: "ads": false gives adsOff = true.
        r.adsOff = !h["ads"].get<bool>();
    }
    return r;
}

// The next line of `in` without its newline: false at the end of the file. A line longer
// than `most` stops there, before it takes the memory; `ended` tells whether a newline
// closed it (a file cut short ends in the middle of a line).
bool ReadLine(std::istream& in, std::string& line, size_t most, bool& ended) {
    line.clear();
    ended = false;
    // Reading from the buffer directly leaves the stream's own state flags alone, so callers go by
    // the return value and not by in.eof().
    std::streambuf* buf = in.rdbuf();
    // c is an int so that a byte of value 255 is not mistaken for the end of the file.
    for (int c; (c = buf->sbumpc()) != std::char_traits<char>::eof();) {
        // An empty line closed by a newline still counts as a line and returns true.
        if (c == '\n') return ended = true;
        // Checked before the byte is added, so a line of exactly `most` bytes passes as long as
        // the newline or the end of the file comes next.
        if (line.size() == most)
            Bad("a line longer than " + std::to_string(most >> 10) +
                " KiB (a recording's lines are never this long)");
        line += static_cast<char>(c);
    }
    // Bytes left over without a newline are handed out as a last line with ended still false; only
    // when there are none is this the end.
    return !line.empty();
}

json ParseLine(const std::string& line, bool ended) {
    try {
        return engine::ParseJson(line);
    } catch (const engine::JsonTextError& e) {
        if (e.tooDeep) Bad(e.what());
        // A broken line that has its newline was damaged, while one without it most likely lost
        // its end, for example when the program stopped while writing. The messages tell the two
        // apart.
        Bad(ended ? "not a line of a recording" : "the recording is cut short in the middle of this line");
    }
}

}  // namespace

// --- recording ---------------------------------------------------------------------------

bool RecordingWriter::Open(const std::string& file) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    return out_.is_open();
}

// The digest takes the same bytes that go to the file, newline included, and Recording::Read has
// to feed it the same way. Invalid UTF-8 is replaced, because dump would otherwise throw. Flushing
// each line hands it to the system at once, so a crash of the program loses little.
void RecordingWriter::Line(const json& line) {
    std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
    digest_.Update(text);
    out_ << text << std::flush;
}

// The closing line bypasses Line because it carries the digest and so cannot be part of it.
// Nothing may be written after this call, as it closes the file.
void RecordingWriter::Finish(long long frames) {
    json end = {{"end", {{"frames", frames}, {"sha256", digest_.Hex()}}}};
    out_ << end.dump() << '\n' << std::flush;
    out_.close();
}

bool Recorder::Open(const std::string& file, const RecordingHeader& h, std::string& error) {
    json prefs = json::object();
    for (const auto& [k, v] : h.prefs) prefs[k] = v;
    json header = {{kMagic, kVersion},
                   {"scene", h.scene},
                   {"seed", h.seed},
                   {"screen", {h.screenWidth, h.screenHeight}},
                   {"prefs", prefs}};
    if (!h.scriptName.empty()) header["script"] = {{"name", h.scriptName}, {"text", h.scriptText}};
    if (h.autoplay.on)
        header["autoplay"] = {{"dinos", h.autoplay.DinosText()}, {"levels", h.autoplay.LevelsText()}};
    if (h.forPlayers) header["window"] = true;
    // Only a run with an assist on says so: the headers of every other run stay as they were.
    for (const auto& [name, on] : h.assists)
        if (on) header["assists"][name] = true;
    // Likewise the run key's mode, only when it is not the default.
    if (!h.run.empty() && h.run != "hold") header["run"] = h.run;
    if (h.adsOff) header["ads"] = false;
    // Measured before the file is opened, so a header that is too long leaves an existing file as
    // it was. The text is dumped the same way as in Line, so the size is that of the real line,
    // and ReadLine would refuse anything above the limit.
    if (header.dump(-1, ' ', false, json::error_handler_t::replace).size() >= kMostRecordingHeaderBytes) {
        error = "the script is too long to record (a recording's header holds at most " +
                std::to_string(kMostRecordingHeaderBytes >> 20) + " MiB)";
        return false;
    }
    if (!out_.Open(file)) {
        error = "cannot write the recording " + file;
        return false;
    }
    out_.Line(header);
    open_ = true;
    return true;
}

// Takes the place of whatever handlers the world had. They hold a pointer to this Recorder, so it
// has to stay alive until Close has removed them or the world is gone. While muted_ is set, input
// and pauses are left out of the recording.
void Recorder::Attach(engine::World& world) {
    world_ = &world;
    world.GetSystem<engine::InputSystem>().observer = [this](const engine::InputEvent& e) {
        if (!muted_) Add(ToJson(e));
    };
    world.onApplicationPaused = [this](bool paused) {
        if (!muted_) Add({{"pause", paused}});
    };
}

// A frame is written only once the next one begins, because its events arrive in between. With
// three calls and then Close, the second and third call write frames one and two, and Close writes
// the third. The frame number is not needed: the order of the lines gives it.
void Recorder::BeginFrame(long long) {
    if (inFrame_) Flush();
    // Takes over the time set for the coming frame, after Flush has written the old frameDt_ with
    // the frame it belongs to.
    frameDt_ = nextDt_;
    events_.clear();
    inFrame_ = true;
}

void Recorder::Resize(int width, int height) {
    Add({{"resize", {width, height}}});
}

void Recorder::Add(json event) {
    // Events before the first BeginFrame have no frame to belong to and are dropped, as are those
    // after Close.
    if (!open_ || !inFrame_) return;
    // More than a replay reads in one frame: no device sends this much between two frames.
    if (events_.size() >= kMostEventsPerFrame) {
        // Logged once per Recorder, not for every dropped event.
        if (!overflowTold_)
            engine::Log("recording: more input in one frame than a recording keeps; the rest is dropped");
        overflowTold_ = true;
        return;
    }
    events_.push_back(std::move(event));
}

// Leaves events_ and inFrame_ as they are; BeginFrame and Close reset what they need. The count
// kept here goes into the closing line, where Recording::Read compares it with the frames it
// found.
void Recorder::Flush() {
    json line = {{"dt", frameDt_}};
    if (!events_.empty()) line["e"] = events_;
    out_.Line(line);
    ++framesWritten_;
}

// A second call does nothing. The last frame has to be flushed before Finish, or both the count
// and the digest would miss it.
void Recorder::Close() {
    if (!open_) return;
    if (inFrame_) Flush();
    inFrame_ = false;
    open_ = false;
    out_.Finish(framesWritten_);
    if (world_) {
        // The world may already be gone, so the stored pointer is only compared with the current
        // world and not followed until the two match.
        if (auto* w = engine::World::CurrentOrNull(); w == world_) {
            world_->GetSystem<engine::InputSystem>().observer = nullptr;
            world_->onApplicationPaused = nullptr;
        }
    }
}

// --- reading and replaying -----------------------------------------------------------------

Recording Recording::Read(const std::string& file) {
    // Opened as binary so that the bytes reach the digest just as they were written, with no
    // conversion of line endings.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the recording " + file);
    return Read(in, file);
}

Recording Recording::Read(std::istream& in, const std::string& file) {
    Recording r;
    std::string line;
    int lineNo = 1;
    try {
        bool ended = false;
        if (!ReadLine(in, line, kMostRecordingHeaderBytes, ended)) Bad("it is empty");
        r.header = ReadHeader(ParseLine(line, ended));
        engine::Sha256 digest;
        // ReadLine has dropped the newline, and Line counted it in, so it is added back.
        digest.Update(line + '\n');
        for (;;) {
            ++lineNo;
            if (!ReadLine(in, line, kMostRecordingFrameBytes, ended)) {
                // No further line was read, so the message should point at the last one that
                // exists.
                --lineNo;
                Bad("the recording is cut short: it ends after " + std::to_string(r.frames.size()) +
                    " frames without its closing line");
            }
            json f = ParseLine(line, ended);
            if (f.is_object() && f.contains("end")) {
                const json& end = f["end"];
                if (!end.is_object()) Bad("the closing line is damaged");
                OnlyKeys(end, {"frames", "sha256"}, "the closing line");
                long long frames = Whole(Member(end, "frames", "the closing line"), "frames", 0, LLONG_MAX);
                // Compared before the digest, so that missing or added frames get the clearer
                // message; the digest would fail for them as well.
                if (frames != static_cast<long long>(r.frames.size()))
                    Bad("the closing line counts " + std::to_string(frames) + " frames but " +
                        std::to_string(r.frames.size()) +
                        " come before it: the recording was cut or changed");
                if (Text(Member(end, "sha256", "the closing line"), "sha256") != digest.Hex())
                    Bad("the recording was changed after it was written: its lines do not match the digest "
                        "of its closing line");
                // sgetc looks at the next byte without taking it. Even a single extra newline
                // after the closing line is refused, and so is a closing line that lacks its own
                // newline.
                if (!ended || in.rdbuf()->sgetc() != std::char_traits<char>::eof())
                    Bad(ended ? "lines after the closing line" : "the closing line is cut short");
                break;
            }
            r.frames.push_back(ReadFrame(f));
            digest.Update(line + '\n');
        }
    } catch (const std::exception& e) {
        // The library's own words stay out of it: the file and line say where to look.
        std::string what = dynamic_cast<const json::exception*>(&e) ? "not a line of a recording" : e.what();
        throw std::runtime_error(file + ":" + std::to_string(lineNo) + ": " + what);
    }
    return r;
}

// Applies the events in the order they were recorded, so a press and its release within one frame
// arrive the right way round. A frame number outside the recording does nothing.
void ReplayPlayer::RunFrame(engine::World& world, long long frame) {
    if (frame < 0 || frame >= frames()) return;
    for (const RecordedEvent& e : recording_.frames[static_cast<size_t>(frame)].events) {
        switch (e.kind) {
            case RecordedEvent::Kind::Input:
                world.GetSystem<engine::InputSystem>().Apply(e.input);
                break;
            case RecordedEvent::Kind::Pause:
                world.SetApplicationPaused(e.paused);
                break;
            case RecordedEvent::Kind::Resize:
                engine::Screen::SetSize(e.width, e.height);
                break;
        }
    }
}

// Outside the recording the answer is 0, which a recorded frame may also have, so callers should
// compare with frames() to find the end.
float ReplayPlayer::FrameTime(long long frame) const {
    if (frame < 0 || frame >= frames()) return 0;
    return recording_.frames[static_cast<size_t>(frame)].dt;
}

}  // namespace saurhunt
