/*
 * Feeds a sorted command list to the world frame by frame, and writes the world's state to a JSON
 * file. The caller gives RunFrame rising frame numbers; a cursor moves through the list once, so a
 * command is never run twice. Verbs get the player itself, and through it reach the world, look up
 * objects and book key releases for later frames.
 */
#include "app/script_player.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "app/script_verbs.h"
#include "platform/core/application.h"
#include "platform/core/dump.h"
#include "platform/core/reflect.h"
#include "platform/prefs/player_prefs.h"

namespace saurhunt {

ScriptPlayer::ScriptPlayer(engine::World& world, std::vector<ScriptCommand> commands, std::string source)
    : world_(world), commands_(std::move(commands)), source_(std::move(source)) {}

void ScriptPlayer::RunFrame(long long frame) {
    // Set before any verb runs, since the tap verb reads frame() to book its release.
    frame_ = frame;
    // Releases come before commands, so a key tapped at frames 4 and 5 goes up and then down again
    // at 5.
    ReleaseDueKeys(frame);
    while (next_ < commands_.size() && commands_[next_].frame <= frame) {
        const ScriptCommand& c = commands_[next_++];
        try {
            c.verb->run(*this, c.payload);
        } catch (const ScriptError&) {
            // Already carries its script and line; the handler below would prefix them a second
            // time.
            throw;
        } catch (const std::exception& e) {
            // Data errors already name the object and field; the line says which command.
            throw ScriptError(source_, c.line, e.what());
        }
        // Commands after a quit are left unrun, even those due at this same frame.
        if (engine::Application::quitRequested()) return;
    }
}

void ScriptPlayer::ReleaseDueKeys(long long frame) {
    auto& input = engine::Input::System();
    for (const auto& [at, key] : keyUps_)
        if (at <= frame) input.SetKey(key, false);
    std::erase_if(keyUps_, [&](const auto& k) { return k.first <= frame; });
}

engine::GameObject& ScriptPlayer::Object(const std::string& path) {
    if (engine::GameObject* go = engine::FindAtPath(world_.LoadedScenes(), path)) return *go;
    throw std::runtime_error("no object at " + ScriptVerbs::Printable(path));
}

void WriteDumpFile(engine::World& world, const std::string& file, const engine::Json& sections) {
    engine::Json dump = engine::DumpWorld(world);
    engine::Json prefs = engine::Json::object();
    for (const auto& [k, v] : engine::PlayerPrefs::Snapshot()) prefs[k] = v;
    dump["prefs"] = prefs;
    // Added last, so a section replaces a dump key of the same name, "prefs" included.
    for (const auto& [key, value] : sections.items()) dump[key] = value;
    std::ofstream out(file);
    if (!out) throw std::runtime_error("cannot write the dump to " + file + ": " + std::strerror(errno));
    // A key or text that is not valid UTF-8 (from an old save, say) is written with a
    // replacement character rather than failing the whole dump.
    out << dump.dump(1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
    // Output is buffered, so a failed write may show only at the flush.
    if (!out.flush())
        throw std::runtime_error("cannot write the dump to " + file + ": " + std::strerror(errno));
}

}  // namespace saurhunt
