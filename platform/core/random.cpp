#include "platform/core/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
    static std::mt19937 gen(1);
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Drawn by hand rather than with uniform_int_distribution so the sequence is the same on
    // every standard library.
    uint32_t span = static_cast<uint32_t>(maxExclusive - minInclusive);
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    do {
        r = Generator()();
    } while (r >= limit);
    return minInclusive + static_cast<int>(r % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    return static_cast<float>(Generator()()) / static_cast<float>(UINT32_MAX);
}

}  // namespace engine
