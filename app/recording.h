// Recordings: every input that reaches a run from outside the program, frame by frame, so
// that `--replay` plays the run again headless and gets the same world.
//
// What is outside the program: the frame times, the device and gamepad layers of the input,
// the pointer and touches, focus releases, pause and resume, and the screen size. The script
// (kept whole in the recording) and the game itself are the program: a replay runs them
// again, and so is the autoplay bot (its plan is kept). The saved progress the run started from is kept too,
// so a replay starts where the run did. The format is in docs/FORMATS.md ("Recordings").
//
// A recording ends with a closing line that holds its frame count and the digest of every
// line before it, so a recording cut short or changed is refused instead of replaying
// another run. Lines are bounded in length.
#pragma once
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_plan.h"
#include "app/frame_loop.h"
#include "platform/core/digest.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace saurhunt {

struct RecordingHeader {
    std::string scene;
    uint32_t seed = 1;
    std::string scriptName;  // empty: the run had no script
    std::string scriptText;
    std::map<std::string, int> prefs;  // the saved progress at the start
    int screenWidth = 1280, screenHeight = 720;
    // The bot's inputs are the program's own, like the script's: a replay runs the bot again.
    AutoplayPlan autoplay;
    // The run had a window, so the how-to-hunt card could show: the replay shows it too.
    bool forPlayers = false;
    // The assists that were on (name: true); a replay plays with these and no others.
    std::map<std::string, bool> assists;
    // How the run key ran ("toggle"); empty: held, as it always was.
    std::string run;
    // The run had ads switched off: the replay does too (the networks answer differently).
    bool adsOff = false;
};

// The longest lines a recording may have: the header (it carries the script) and a frame.
constexpr size_t kMostRecordingHeaderBytes = 16u << 20;
constexpr size_t kMostRecordingFrameBytes = 1u << 20;

// One thing that came in from outside during a frame.
struct RecordedEvent {
    enum class Kind { Input, Pause, Resize };
    Kind kind = Kind::Input;
    engine::InputEvent input;   // Input
    bool paused = false;        // Pause: the pause (true) or the resume notification
    int width = 0, height = 0;  // Resize: the drawable's new size
};

// One frame of a recording: its real time and what came in, in order.
struct RecordedFrame {
    float dt = 0;
    std::vector<RecordedEvent> events;
};

// Writes the lines of a recording, each counted into the digest that its closing line
// holds. The recorder writes through it; so do tests that make a recording by hand.
class RecordingWriter {
public:
    bool Open(const std::string& file);
    // One line (the header first, then a line a frame); each goes to the disk at once, so a
    // run that crashes leaves every frame before the crash.
    void Line(const nlohmann::json& line);
    // The closing line: `frames` lines after the header, and the digest of every line.
    void Finish(long long frames);
    bool open() const { return out_.is_open(); }

private:
    std::ofstream out_;
    engine::Sha256 digest_;
};

class Recorder {
public:
    // Starts the file with its header; false (and `error`) when it cannot be written.
    bool Open(const std::string& file, const RecordingHeader& header, std::string& error);
    // Listens to the world's input and pause notifications from now on.
    void Attach(engine::World& world);
    // The real time of the frame about to run (told by the clock before the frame).
    void FrameTime(float dt) { nextDt_ = dt; }
    // A frame begins: what came in before belongs to the one before it.
    void BeginFrame(long long frame);
    void Resize(int width, int height);
    // While the script acts, what it feeds in is the program's, not outside input.
    void Mute(bool muted) { muted_ = muted; }
    // Writes the last frame; also done when the recorder goes.
    void Close();
    ~Recorder() { Close(); }

private:
    void Add(nlohmann::json event);
    void Flush();

    RecordingWriter out_;
    bool open_ = false, muted_ = false, inFrame_ = false, overflowTold_ = false;
    float nextDt_ = 0;
    float frameDt_ = 0;
    std::vector<nlohmann::json> events_;  // of the frame running now
    long long framesWritten_ = 0;
    engine::World* world_ = nullptr;
};

// A recording read back whole, every event checked; a damaged, cut or changed file throws
// std::runtime_error "FILE:LINE: what is wrong".
struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    static Recording Read(const std::string& file);
    // The same from a stream; `file` names it in the messages.
    static Recording Read(std::istream& in, const std::string& file);
};

// A clock that tells the recorder each frame's time.
class RecordingClock final : public FrameClock {
public:
    RecordingClock(FrameClock& inner, Recorder& recorder) : inner_(inner), recorder_(recorder) {}
    float FrameTime() override {
        float dt = inner_.FrameTime();
        recorder_.FrameTime(dt);
        return dt;
    }
    void FrameDone(bool last) override { inner_.FrameDone(last); }

private:
    FrameClock& inner_;
    Recorder& recorder_;
};

// Plays a recording's outside input into a world, frame by frame.
class ReplayPlayer {
public:
    explicit ReplayPlayer(const Recording& recording) : recording_(recording) {}
    // Feeds what came in during `frame` (after the script's commands of that frame).
    void RunFrame(engine::World& world, long long frame);
    float FrameTime(long long frame) const;
    long long frames() const { return static_cast<long long>(recording_.frames.size()); }

private:
    const Recording& recording_;
};

// Headless replays: the recorded frame times, one after the other.
class ReplayClock final : public FrameClock {
public:
    explicit ReplayClock(const ReplayPlayer& player) : player_(player) {}
    float FrameTime() override { return player_.FrameTime(next_++); }

private:
    const ReplayPlayer& player_;
    long long next_ = 0;
};

}  // namespace saurhunt
