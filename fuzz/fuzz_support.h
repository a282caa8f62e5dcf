// Shared by the fuzz harnesses: a private copy of the game's data to write inputs into, and
// the reset of the engine's process-wide state between inputs, so that each input runs the
// loaders from a clean start (a cached asset would hide the loader's code from coverage).
#pragma once
#include <string>

namespace fuzz {

// A copy of assets/ in a fresh temporary folder (made on first use, removed at exit), set
// as the data folder.
const std::string& AssetsCopy();
// Writes `bytes` to `relative` under the copy.
void WriteAsset(const std::string& relative, const std::string& bytes);
// Back to how a fresh run starts: no cached assets, headless, default clock, gravity, seed,
// quit flag and an in-memory save; the log goes nowhere.
void ResetEngineState();

}  // namespace fuzz
