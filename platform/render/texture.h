// Pictures for materials: RGBA8 pixels read from PNG (or JPEG) files under assets/.
//
// Rows are kept bottom row first, the way GL samples them (v = 0 at the bottom). The pixels
// live on the CPU; the renderer uploads a texture the first time it draws with it and again
// whenever version() changes.
//
// A picture read from a file (or a model) is checked and sized from its header when it
// loads, and decoded the first time its pixels are asked for: a run with no window to draw
// in never spends the memory. A body that turns out damaged then is logged once, naming the
// file, and reads as a plain colour of the same size. Once uploaded, such a picture gives its
// pixels back (ReleasePixels) and keeps only the file's bytes, decoding again if asked.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace engine {

class Texture2D final : public Asset {
public:
    // Reads an image file under assets/; throws std::runtime_error naming the file when it
    // cannot be read or decoded.
    static std::shared_ptr<Texture2D> LoadAsset(const std::string& path);
    // A PNG or JPEG file held in memory (a model's embedded image; `source` names it in a
    // later decoding error); nullptr, with `why`, when its header is no picture's or asks
    // for more than kMaxSide a side or kMaxPixels.
    static std::shared_ptr<Texture2D> Decode(const uint8_t* bytes, size_t size, std::string& why,
                                             const std::string& source = "");
    static constexpr int kMaxSide = 8192;
    static constexpr long long kMaxPixels = 4096LL * 4096;
    // A texture made in code; `rgba` holds width * height * 4 bytes, bottom row first.
    static std::shared_ptr<Texture2D> Create(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const {
        if (!decoded()) DecodeNow();
        return pixels_;
    }
    // Its pixels are in memory (false while only its file's bytes are: none asked for yet,
    // or given back).
    bool decoded() const { return !pixels_.empty() || encoded_.empty(); }
    // Drops the decoded pixels of a picture that has its file's bytes to decode them again
    // from (the renderer calls it once GL holds a copy); a texture made in code keeps them.
    void ReleasePixels() const;
    Color GetPixel(int x, int y) const;
    // The nearest texel to (u, v) in 0..1 (wrapped at the edges).
    Color Sample(float u, float v) const;
    // The mean colour of every texel (what a flat-shaded mesh shows of the texture from afar).
    Color averageColor() const {
        if (!measured_) DecodeNow();
        return average_;
    }
    uint64_t version() const { return version_; }

    void SetPixels(int width, int height, std::vector<uint8_t> rgba);

private:
    // Header checked; `bytes` kept for the first DecodeNow.
    static std::shared_ptr<Texture2D> FromEncoded(std::vector<uint8_t> bytes, std::string& why,
                                                  const std::string& source);
    void DecodeNow() const;
    void Measure() const;

    int width_ = 1;
    int height_ = 1;
    mutable std::vector<uint8_t> pixels_ = {255, 255, 255, 255};
    mutable std::vector<uint8_t> encoded_;
    std::string source_;  // what a decoding error names
    mutable Color average_{1, 1, 1, 1};
    mutable bool measured_ = true;  // false until a picture read from a file is first decoded
    uint64_t version_ = 1;
};

}  // namespace engine
