// Shared by the fuzz harnesses: a private copy of the game's data to write inputs into, and
// the reset of the engine's process-wide state between inputs. The asset and template
// caches keep every file the input did not change (reloading the game's own models and
// templates for each input took about a third of the time); the file an input is written
// to is dropped from them, so the loaders read each input afresh.
#pragma once
#include <string>

namespace fuzz {

// A copy of assets/ in a fresh temporary folder (made on first use, removed at exit), set
// as the data folder.
const std::string& AssetsCopy();
// Writes `bytes` to `relative` under the copy and drops the file from the caches.
void WriteAsset(const std::string& relative, const std::string& bytes);
// Back to how a fresh run starts (the caches of unchanged files aside): headless, default
// clock, gravity, seed, quit flag and an in-memory save; the log goes nowhere.
void ResetEngineState();

}  // namespace fuzz
