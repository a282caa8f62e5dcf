/*
 * Checks that a block of RGBA pixels matches its stated size and writes it as a PNG, returning
 * false with a message on failure.
 */
#include <string>
#include <vector>

#include "platform/render/render_system.h"

// stb_image_write lives in this file only, kept static so no other copy can clash.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& error) {
    // Four bytes a pixel: 2x2 needs 16. Testing for sizes below 1 first keeps negative numbers out
    // of the cast.
    if (w < 1 || h < 1 || rgba.size() != static_cast<size_t>(w) * h * 4) {
        error = "cannot write " + path + ": " + std::to_string(rgba.size()) + " bytes for a " +
                std::to_string(w) + "x" + std::to_string(h) + " picture";
        return false;
    }
    // The last argument is the bytes per row, so rows must follow each other without padding.
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
