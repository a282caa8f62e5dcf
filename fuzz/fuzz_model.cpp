// The .glb model loader and the decoder of the images inside a model: any bytes are a model
// or one DataError naming the file; an image that passed its header check decodes to its
// pixels or to a plain colour of its size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/load_context.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/model.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    try {
        auto model = engine::Model::FromGlb(std::vector<uint8_t>(data, data + size), "models/fuzz.glb");
        // Decoded only when asked for, as a window's first draw does.
        for (const auto& material : model->materials())
            if (const auto& texture = material->mainTexture)
                if (texture->pixels().size() != static_cast<size_t>(texture->width()) * texture->height() * 4)
                    __builtin_trap();
    } catch (const engine::DataError&) {
    }
    return 0;
}
