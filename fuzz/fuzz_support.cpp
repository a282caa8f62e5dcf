/*
 * Keeps one private copy of the game's data per process and puts the engine's process-wide state
 * back between inputs. AssetsCopy builds the copy on its first call and remembers its path in
 * g_root. WriteAsset and ResetEngineState both go through it, so either may be called first.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/prefs/player_prefs.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {
std::string g_root;

// Takes an error code because this runs at exit, where an exception leaving the handler would end
// the process abruptly.
void RemoveCopy() {
    std::error_code ignored;
    if (!g_root.empty()) fs::remove_all(g_root, ignored);
}

// Memory-backed when the machine has it: inputs are written for every run.
fs::path TempBase() {
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
    return fs::temp_directory_path();
}
}  // namespace

const std::string& AssetsCopy() {
    if (!g_root.empty()) return g_root;
    // The process id keeps fuzzers running side by side out of each other's folder. A folder left
    // under the same id is removed first, since the copy fails on files that already exist.
    fs::path root = TempBase() / ("saurhunt-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(SAURHUNT_ASSETS_DIR, root, fs::copy_options::recursive);
    fs::create_directories(root / "fuzz");
    // Set only once the copy is complete: if copying throws, g_root stays empty and the next call
    // starts over.
    g_root = root.string();
    std::atexit(RemoveCopy);
    engine::Assets::SetRoot(g_root);
    // The caches keep the game's own files between inputs (see ResetEngineState).
    engine::Resources::KeepTemplatesAfterLoads(true);
    return g_root;
}

void WriteAsset(const std::string& relative, const std::string& bytes) {
    std::ofstream out(fs::path(AssetsCopy()) / relative, std::ios::binary | std::ios::trunc);
    out << bytes;
    engine::Assets::Forget(relative);
}

void ResetEngineState() {
    engine::SetLogToStderr(false);
    // Setting the folder again would empty the caches.
    if (engine::Assets::Root() != AssetsCopy()) engine::Assets::SetRoot(AssetsCopy());
    engine::Application::isHeadless = true;
    engine::Application::ResetQuit();
    engine::Time::Reset();
    engine::Random::InitState(1);
    engine::Physics::SetGravity(engine::Vector3(0, -9.81f, 0));
    engine::Physics::queriesHitTriggers = true;
    engine::PlayerPrefs::UseMemory();
}

}  // namespace fuzz
