// The scene and template loader with the game's classes: the input is a scene file, loaded
// as the runner loads one and run for a few headless frames. A data error is the expected
// answer to bad input; a crash, a hang or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/game_types.h"
#include "platform/core/world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes();
    fuzz::AssetsCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetEngineState();
    fuzz::WriteAsset("scenes/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    try {
        engine::World world;
        world.LoadSceneNow("Fuzz");
        for (int frame = 0; frame < 3; ++frame) world.Step(1.0f / 60);
    } catch (const std::exception&) {
        // Reported to the player as one message; the runner's own handling is tested elsewhere.
    }
    return 0;
}
