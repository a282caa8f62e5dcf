// The .glb model loader and the decoder of the images inside a model: any bytes are a model
// or one DataError naming the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/load_context.h"
#include "platform/render/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        engine::Model::FromGlb(std::vector<uint8_t>(data, data + size), "models/fuzz.glb");
    } catch (const engine::DataError&) {
    }
    return 0;
}
