/*
 * Builds height grids from lists, a flat value, seeded noise or JSON, and answers height and slope
 * queries on them. Flat, Hills and LoadAsset end in Create, which runs SetSize and then
 * SetHeights, so the final checks and the clamping of heights sit in those two setters. LoadAsset
 * tests the same limits earlier, so that a bad asset is reported with its file and field. Both
 * setters take a new number from one shared counter, which makes an edit visible through
 * version().
 */
#include "platform/physics/terrain_data.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace engine {
namespace {

// 4096 cells plus the closing sample. The largest grid has 4097 * 4097 = 16785409 samples, which
// still fits the int products taken after the range check.
constexpr int kMaxResolution = 4097;

// Versions are unique across all grids, so swapping one grid for another shows as a change.
uint64_t NextVersion() {
    // The first number handed out is 1, which leaves 0 to a default-made grid that no setter has
    // touched.
    static uint64_t counter = 0;
    return ++counter;
}

// A repeatable pseudo-random value in 0..1 for a lattice point.
float LatticeValue(int x, int z, uint32_t seed, int octave) {
    // Unsigned arithmetic wraps, so large products and negative coordinates are well defined. The
    // shifts fold high bits down into the low ones, the part that is kept at the end.
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<uint32_t>(z) * 0xC2B2AE3Du;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    h ^= static_cast<uint32_t>(octave) * 0x27D4EB2Fu;
    h ^= h >> 16;
    // 24 bits are what a float holds exactly, so the result reaches both 0 and 1 without rounding
    // past either.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// The slope is zero at 0 and 1, so neighbouring noise cells join without a crease: 0.25 gives
// 0.15625, 0.5 stays 0.5.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Smoothly interpolated lattice noise at (x, z) in lattice units.
float ValueNoise(float x, float z, uint32_t seed, int octave) {
    // floor, unlike a bare cast, also rounds negative coordinates down, keeping the fraction in
    // 0..1.
    int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
    float fx = Smooth(x - static_cast<float>(x0)), fz = Smooth(z - static_cast<float>(z0));
    float a = LatticeValue(x0, z0, seed, octave), b = LatticeValue(x0 + 1, z0, seed, octave);
    float c = LatticeValue(x0, z0 + 1, seed, octave), d = LatticeValue(x0 + 1, z0 + 1, seed, octave);
    return Math::Lerp(Math::Lerp(a, b, fx), Math::Lerp(c, d, fx), fz);
}

// The hills' noise is sampled at lattice coordinates up to this far from the corner. They are
// cast to int, and past 2^24 a float cannot tell neighbouring lattice points apart anyway.
constexpr float kMaxLatticeExtent = 16777216.0f;
// The lattice coordinate that the finest octave reaches at the far edge: a side of 100, wavelength
// 25 and 3 octaves give 100 * 4 / 25 = 16.
float LatticeExtent(const Vector3& size, float wavelength, int octaves) {
    return std::max(size.x, size.z) * std::pow(2.0f, static_cast<float>(octaves - 1)) / wavelength;
}
const char* const kTooFine =
    "the hills are too fine for the terrain's size (size / wavelength x 2^(octaves - 1) "
    "must be at most 16777216)";

// x and z must be above zero because positions and slopes are divided by them; y may be 0, which
// flattens the terrain. NaN fails the comparisons.
bool SizeIsValid(const Vector3& size) {
    return size.x > 0 && size.z > 0 && size.y >= 0 && std::isfinite(size.x) && std::isfinite(size.y) &&
           std::isfinite(size.z);
}

// Two samples per side are the least that form a cell; the lookups read sample x + 1 and divide by
// resolution - 1.
void CheckGrid(int resolution, size_t count) {
    if (resolution < 2 || resolution > kMaxResolution)
        throw std::invalid_argument("terrain resolution must be in 2.." + std::to_string(kMaxResolution));
    if (count != static_cast<size_t>(resolution) * static_cast<size_t>(resolution))
        throw std::invalid_argument("terrain needs resolution x resolution heights");
}

}  // namespace

// There is one cell fewer than samples: 101 samples over 100 units are 1 apart. The result's y is
// the spacing along z.
Vector2 TerrainData::cellSize() const {
    float n = static_cast<float>(resolution_ - 1);
    return Vector2(size_.x / n, size_.z / n);
}

float TerrainData::GetHeight(int x, int z) const {
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(z) * static_cast<size_t>(resolution_) + static_cast<size_t>(x)] *
           size_.y;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    float n = static_cast<float>(resolution_ - 1);
    float gx = Math::Clamp01(u) * n, gz = Math::Clamp01(v) * n;
    // Keeps the far edge inside the last cell: with 5 samples, u = 1 gives gx = 4, x = 3 and fx =
    // 1, so x + 1 is still a sample.
    int x = std::min(static_cast<int>(gx), resolution_ - 2);
    int z = std::min(static_cast<int>(gz), resolution_ - 2);
    float fx = gx - static_cast<float>(x), fz = gz - static_cast<float>(z);
    float h00 = GetHeight(x, z), h10 = GetHeight(x + 1, z), h01 = GetHeight(x, z + 1),
          h11 = GetHeight(x + 1, z + 1);
    // Two triangles per cell, split along the diagonal from (x+1, z) to (x, z+1).
    if (fx + fz <= 1) return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    // The far triangle is measured back from its (x+1, z+1) corner: h11 = 4, h01 = 2, h10 = 3 and
    // fx = fz = 0.75 give 4 - 0.5 - 0.25 = 3.25. On the diagonal both formulas agree, so the
    // surface has no step there.
    return h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
}

// Gives the face normal of the triangle that GetInterpolatedHeight would use, so it is constant
// within a triangle and changes abruptly at its edges.
Vector3 TerrainData::GetInterpolatedNormal(float u, float v) const {
    float n = static_cast<float>(resolution_ - 1);
    float gx = Math::Clamp01(u) * n, gz = Math::Clamp01(v) * n;
    int x = std::min(static_cast<int>(gx), resolution_ - 2);
    int z = std::min(static_cast<int>(gz), resolution_ - 2);
    float fx = gx - static_cast<float>(x), fz = gz - static_cast<float>(z);
    Vector2 cell = cellSize();
    float h00 = GetHeight(x, z), h10 = GetHeight(x + 1, z), h01 = GetHeight(x, z + 1),
          h11 = GetHeight(x + 1, z + 1);
    float dhdx, dhdz;
    if (fx + fz <= 1) {
        dhdx = (h10 - h00) / cell.x;
        dhdz = (h01 - h00) / cell.y;
    } else {
        // Each triangle takes its slopes from its own two straight edges; here they meet at h11
        // instead of h00.
        dhdx = (h11 - h01) / cell.x;
        dhdz = (h11 - h10) / cell.y;
    }
    // The fixed 1 keeps the vector pointing up and never zero in length: a slope of 1 along x
    // alone gives about (-0.707, 0.707, 0).
    return glm::normalize(Vector3(-dhdx, 1, -dhdz));
}

float TerrainData::minHeight() const {
    // Scans the whole grid on each call. Dereferencing relies on heights_ never being empty: it
    // starts with four samples and SetHeights demands at least as many.
    return *std::min_element(heights_.begin(), heights_.end()) * size_.y;
}
float TerrainData::maxHeight() const {
    return *std::max_element(heights_.begin(), heights_.end()) * size_.y;
}

void TerrainData::SetSize(const Vector3& size) {
    // Checked before assigning, so a refused size leaves the grid and its version unchanged.
    if (!SizeIsValid(size)) throw std::invalid_argument("terrain size must be positive and finite");
    size_ = size;
    version_ = NextVersion();
}

void TerrainData::SetHeights(int resolution, std::vector<float> heights) {
    CheckGrid(resolution, heights.size());
    // Out-of-range heights are clamped, not refused (1.5 becomes 1), and NaN or infinity becomes
    // 0.
    for (float& h : heights) h = std::isfinite(h) ? Math::Clamp01(h) : 0.0f;
    resolution_ = resolution;
    heights_ = std::move(heights);
    version_ = NextVersion();
}

std::shared_ptr<TerrainData> TerrainData::Create(const Vector3& size, int resolution,
                                                 std::vector<float> heights) {
    auto d = std::make_shared<TerrainData>();
    d->SetSize(size);
    d->SetHeights(resolution, std::move(heights));
    return d;
}

std::shared_ptr<TerrainData> TerrainData::Flat(const Vector3& size, int resolution, float height) {
    // Run before the vector is allocated, so a bad resolution throws instead of setting its size.
    // The count matches by construction; only the range test can fail here.
    CheckGrid(resolution, static_cast<size_t>(resolution) * static_cast<size_t>(resolution));
    return Create(size, resolution, std::vector<float>(static_cast<size_t>(resolution * resolution), height));
}

std::shared_ptr<TerrainData> TerrainData::Hills(const Vector3& size, int resolution, uint32_t seed,
                                                float wavelength, int octaves) {
    CheckGrid(resolution, static_cast<size_t>(resolution) * static_cast<size_t>(resolution));
    // Negated so that NaN, which fails every ordered comparison, is refused as well.
    if (!(wavelength > 0)) throw std::invalid_argument("hill wavelength must be positive");
    octaves = std::clamp(octaves, 1, 8);
    if (!SizeIsValid(size)) throw std::invalid_argument("terrain size must be positive and finite");
    // Must come before the sampling loops, because ValueNoise casts these coordinates to int.
    if (!(LatticeExtent(size, wavelength, octaves) <= kMaxLatticeExtent))
        throw std::invalid_argument(kTooFine);
    std::vector<float> h(static_cast<size_t>(resolution) * static_cast<size_t>(resolution));
    float n = static_cast<float>(resolution - 1);
    float total = 0;
    // The sum of the octaves' weights, 1 + 0.5 + 0.25 = 1.75 for three; dividing by it brings the
    // heights back to 0..1.
    for (int o = 0; o < octaves; ++o) total += std::pow(0.5f, static_cast<float>(o));
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x) {
            // Sampling by distance from the corner, not by index, lets a finer grid show the same
            // hills in more detail.
            float wx = size.x * static_cast<float>(x) / n, wz = size.z * static_cast<float>(z) / n;
            float sum = 0;
            for (int o = 0; o < octaves; ++o) {
                // Each octave doubles the frequency and halves the weight; its number also enters
                // the hash, so layers do not repeat each other's values.
                float scale = std::pow(2.0f, static_cast<float>(o)) / wavelength;
                sum += std::pow(0.5f, static_cast<float>(o)) * ValueNoise(wx * scale, wz * scale, seed, o);
            }
            h[static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x)] =
                sum / total;
        }
    return Create(size, resolution, std::move(h));
}

std::shared_ptr<TerrainData> TerrainData::LoadAsset(const std::string& path) {
    std::string file = path;
    // A bare name goes to the terrain folder, so "Island" becomes "terrain/Island.json"; a path
    // with a slash keeps its own folder.
    if (file.find('/') == std::string::npos) file = "terrain/" + file;
    // The length test comes first because size() - 5 would wrap round on a shorter name.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    Json j = Assets::ReadJson(file);
    // Throws on every call, so code after a failed check is not reached and later lines may rely
    // on it having passed.
    auto fail = [&](const std::string& field, const std::string& message) -> void {
        throw DataError(file, "", field, message);
    };
    if (!j.is_object()) fail("", "expected an object");
    for (const auto& [key, value] : j.items())
        if (key != "size" && key != "resolution" && key != "heights" && key != "generator")
            fail(key, "unknown field");

    Vector3 size(100, 10, 100);
    if (j.contains("size")) {
        const Json& s = j["size"];
        if (!s.is_array() || s.size() != 3 || !s[0].is_number() || !s[1].is_number() || !s[2].is_number())
            fail("size", "expected [x, y, z], got " + s.dump());
        size = Vector3(s[0].get<float>(), s[1].get<float>(), s[2].get<float>());
        if (!SizeIsValid(size)) fail("size", "x and z must be positive and y not negative, all finite");
    }
    if (!j.contains("resolution") || !j["resolution"].is_number_integer())
        fail("resolution", "expected a whole number");
    int res = j["resolution"].get<int>();
    if (res < 2 || res > kMaxResolution)
        fail("resolution", "must be in 2.." + std::to_string(kMaxResolution));
    bool hasHeights = j.contains("heights"), hasGenerator = j.contains("generator");
    // Equal flags mean both or neither were given; exactly one is accepted.
    if (hasHeights == hasGenerator) fail("heights", "give either \"heights\" or \"generator\"");

    if (hasHeights) {
        // A flat list of resolution * resolution values, or resolution rows of resolution.
        std::vector<float> h;
        const Json& hs = j["heights"];
        if (!hs.is_array()) fail("heights", "expected an array");
        auto take = [&](const Json& v, const std::string& where) {
            if (!v.is_number()) fail(where, "expected a number, got " + v.dump());
            float x = v.get<float>();
            // Stricter than SetHeights, which would quietly clamp such a value.
            if (x < 0 || x > 1) fail(where, "heights are 0..1 (scaled by size y), got " + v.dump());
            h.push_back(x);
        };
        // The first element decides the layout. An empty list counts as flat and then fails the
        // size test, and a mixed list fails at the first element of the wrong kind.
        bool rows = !hs.empty() && hs[0].is_array();
        if (rows) {
            if (hs.size() != static_cast<size_t>(res))
                fail("heights", "expected " + std::to_string(res) + " rows");
            for (size_t r = 0; r < hs.size(); ++r) {
                std::string where = "heights[" + std::to_string(r) + "]";
                if (!hs[r].is_array() || hs[r].size() != static_cast<size_t>(res))
                    fail(where, "expected a row of " + std::to_string(res) + " heights");
                for (size_t c = 0; c < hs[r].size(); ++c)
                    take(hs[r][c], where + "[" + std::to_string(c) + "]");
            }
        } else {
            if (hs.size() != static_cast<size_t>(res) * static_cast<size_t>(res))
                fail("heights",
                     "expected " + std::to_string(res * res) + " heights (resolution x resolution)");
            for (size_t i = 0; i < hs.size(); ++i) take(hs[i], "heights[" + std::to_string(i) + "]");
        }
        return Create(size, res, std::move(h));
    }

    const Json& g = j["generator"];
    if (!g.is_object() || !g.contains("type") || !g["type"].is_string())
        fail("generator", "expected {\"type\": \"flat\" or \"hills\", ...}");
    std::string type = g["type"].get<std::string>();
    auto number = [&](const char* key, float fallback) {
        if (!g.contains(key)) return fallback;
        if (!g[key].is_number())
            fail(std::string("generator.") + key, "expected a number, got " + g[key].dump());
        return g[key].get<float>();
    };
    if (type == "flat") {
        for (const auto& [key, value] : g.items())
            if (key != "type" && key != "height") fail("generator." + key, "unknown field for \"flat\"");
        float height = number("height", 0);
        if (height < 0 || height > 1) fail("generator.height", "must be in 0..1 (scaled by size y)");
        return Flat(size, res, height);
    }
    if (type == "hills") {
        for (const auto& [key, value] : g.items())
            if (key != "type" && key != "seed" && key != "wavelength" && key != "octaves")
                fail("generator." + key, "unknown field for \"hills\"");
        if (g.contains("seed") && !g["seed"].is_number_unsigned())
            fail("generator.seed", "expected a whole number >= 0");
        uint32_t seed = g.contains("seed") ? g["seed"].get<uint32_t>() : 1u;
        // Defaults to a quarter of the x extent, 25 for a terrain 100 wide.
        float wavelength = number("wavelength", size.x / 4);
        if (!(wavelength > 0)) fail("generator.wavelength", "must be positive");
        if (g.contains("octaves") && !g["octaves"].is_number_integer())
            fail("generator.octaves", "expected a whole number");
        int octaves = g.contains("octaves") ? g["octaves"].get<int>() : 3;
        // Refused here, whereas Hills called from code clamps the count to 1..8.
        if (octaves < 1 || octaves > 8) fail("generator.octaves", "must be in 1..8");
        // The test Hills makes itself, done first so the error names the asset's field.
        if (!(LatticeExtent(size, wavelength, octaves) <= kMaxLatticeExtent))
            fail("generator.wavelength", kTooFine);
        return Hills(size, res, seed, wavelength, octaves);
    }
    fail("generator.type", "unknown generator \"" + type + "\" (flat, hills)");
    // Not reached, since fail throws; it only gives this path a return value.
    return nullptr;
}

}  // namespace engine
