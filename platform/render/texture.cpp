/*
 * Turns PNG and JPEG bytes into RGBA pixels in two stages. FromEncoded reads the header, limits
 * the size and keeps the compressed bytes; DecodeNow expands them once pixels() or averageColor()
 * needs them. ReleasePixels may drop the result because those bytes remain, while textures filled
 * through SetPixels have none and keep their pixels. The const methods write mutable members
 * without a lock, so threads sharing a texture must take turns.
 */
#include "platform/render/texture.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

// stb_image lives in this file only; kept static so it never clashes with another copy.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// Files store the top row first; textures keep the bottom row first, as GL samples.
std::vector<uint8_t> BottomRowFirst(const stbi_uc* data, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Output row y comes from file row h - 1 - y: for a 2x3 picture a row is 8 bytes, and output
    // row 0 takes bytes 16 to 23.
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy(data + row * static_cast<size_t>(h - 1 - y), data + row * static_cast<size_t>(h - y),
                  rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return rgba;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::LoadAsset(const std::string& path) {
    std::string full = Assets::FullPath(path);
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(full);
    std::string why = bytes ? "" : "no such file, or it cannot be read";
    std::shared_ptr<Texture2D> t = bytes ? FromEncoded(std::move(*bytes), why, path) : nullptr;
    if (!t) throw std::runtime_error("texture \"" + path + "\": cannot read " + full + " (" + why + ")");
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Decode(const uint8_t* bytes, size_t size, std::string& why,
                                             const std::string& source) {
    // Tested here as well as in FromEncoded, so an oversized buffer is refused before it is
    // copied.
    if (size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        why = size == 0 ? "no bytes" : "too large";
        return nullptr;
    }
    return FromEncoded(std::vector<uint8_t>(bytes, bytes + size), why, source);
}

std::shared_ptr<Texture2D> Texture2D::FromEncoded(std::vector<uint8_t> bytes, std::string& why,
                                                  const std::string& source) {
    // stb_image takes the length as an int, so a larger size could not be passed on intact.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        why = bytes.empty() ? "no bytes" : "too large";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The size is read from the header first: a damaged header must not make the decoder
    // ask for gigabytes.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        const char* reason = stbi_failure_reason();
        why = std::string("not a PNG or JPEG image (") + (reason ? reason : "unknown reason") + ")";
        return nullptr;
    }
    // Both limits matter: 8192x2048 is exactly kMaxPixels and passes, while 8192x4096 has legal
    // sides but too many pixels. The product is taken in long long so it cannot overflow.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || static_cast<long long>(w) * h > kMaxPixels) {
        why = std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than a texture may be (" +
              std::to_string(kMaxSide) + " a side, " + std::to_string(kMaxPixels) + " pixels)";
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>();
    t->width_ = w;
    t->height_ = h;
    // A new texture starts with one white texel; left in place, it would make decoded() true and
    // the picture would never be decoded.
    t->pixels_.clear();
    t->pixels_.shrink_to_fit();
    t->encoded_ = std::move(bytes);
    t->encoded_.shrink_to_fit();
    t->measured_ = false;
    t->source_ = source;
    return t;
}

// Leaves pixels_ holding width_ * height_ * 4 bytes whether or not decoding works. The size must
// match the header's because callers may already have used it. On failure every byte is 255,
// opaque white.
void Texture2D::DecodeNow() const {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(encoded_.data(), static_cast<int>(encoded_.size()), &w, &h, &channels, 4);
    if (data && w == width_ && h == height_) {
        pixels_ = BottomRowFirst(data, w, h);
    } else {
        const char* reason = data ? "its size differs from its header" : stbi_failure_reason();
        Log("texture \"" + source_ + "\": the image cannot be decoded (" +
            (reason ? reason : "unknown reason") + "); drawn as a plain colour");
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
        // Nothing to decode again from: the plain colour stays.
        encoded_.clear();
        encoded_.shrink_to_fit();
    }
    stbi_image_free(data);
    // The average outlives ReleasePixels, so decoding again does not measure again.
    if (!measured_) Measure();
}

void Texture2D::ReleasePixels() const {
    if (encoded_.empty()) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture2D>();
    t->SetPixels(width, height, std::move(rgba));
    return t;
}

void Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The sides are tested first, so no negative value reaches the unsigned product.
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("Texture2D::SetPixels: " + std::to_string(rgba.size()) + " bytes for " +
                                    std::to_string(width) + "x" + std::to_string(height));
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    encoded_.clear();
    encoded_.shrink_to_fit();
    Measure();
    // Tells the renderer to upload again; DecodeNow leaves the version alone because it restores
    // the same picture.
    ++version_;
}

void Texture2D::Measure() const {
    measured_ = true;
    // Doubles, because a float stops counting whole steps exactly past 16,777,216. Two texels with
    // red 255 and 0 sum to 255, and over 1 * 2 * 255 that gives 0.5.
    double sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        for (int c = 0; c < 4; ++c) sum[c] += pixels_[i + c];
    double n = static_cast<double>(width_) * height_ * 255.0;
    average_ = {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                static_cast<float>(sum[2] / n), static_cast<float>(sum[3] / n)};
}

Color Texture2D::GetPixel(int x, int y) const {
    // Coordinates outside the picture read its nearest edge texel.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture2D::Sample(float u, float v) const {
    // Taking away the floor wraps both ways: -0.25 becomes 0.75, which in a picture 4 wide is
    // column 3. A tiny negative can round up to 1.0, and GetPixel's clamp then keeps the index
    // inside.
    u -= std::floor(u);
    v -= std::floor(v);
    return GetPixel(static_cast<int>(u * static_cast<float>(width_)),
                    static_cast<int>(v * static_cast<float>(height_)));
}

}  // namespace engine
