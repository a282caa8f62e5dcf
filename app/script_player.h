// Plays a parsed script into a world: before each frame's input and hooks, the commands due
// at that frame run in order through their verbs.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/script.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace saurhunt {

class ScriptPlayer {
public:
    ScriptPlayer(engine::World& world, std::vector<ScriptCommand> commands, std::string source = "script");

    // Runs the commands due at `frame`. A command that fails throws ScriptError naming the
    // script's file and the command's line.
    void RunFrame(long long frame);

    // --- for the verbs ---
    engine::World& world() { return world_; }
    long long frame() const { return frame_; }
    // Lets go of `key` before frame `frame` runs (a tap holds a key for one frame).
    void ReleaseKeyAt(long long frame, engine::KeyCode key) { keyUps_.emplace_back(frame, key); }
    // The object at `path` (from a scene root, active or not); throws when there is none.
    engine::GameObject& Object(const std::string& path);

private:
    void ReleaseDueKeys(long long frame);

    engine::World& world_;
    std::vector<ScriptCommand> commands_;
    std::string source_;
    size_t next_ = 0;
    long long frame_ = 0;
    std::vector<std::pair<long long, engine::KeyCode>> keyUps_;
};

// Writes the dump of `world` plus the saved progress (and `sections`, an object whose keys
// are added at the top) to `file`; throws std::runtime_error with a message naming the file
// when it cannot be written.
void WriteDumpFile(engine::World& world, const std::string& file,
                   const engine::Json& sections = engine::Json::object());

}  // namespace saurhunt
