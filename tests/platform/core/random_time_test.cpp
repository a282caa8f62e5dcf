// The shared random generator's ranges and seeding, and frame-time capping.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"
#include "platform/core/world.h"

using namespace engine;

namespace {

TEST(RandomTest, IntRangeExcludesTheUpperBoundAndFloatRangeIncludesIt) {
    Random::InitState(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Integer arguments pick the overload with an open upper end, so four values are possible.
        // With 2000 draws, missing one of them is practically impossible, which lets the set size
        // be checked exactly.
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(3, 3), 3);  // empty range gives its lower end
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0, 1000));
        return v;
    };
    Random::InitState(42);
    auto a = draw();
    Random::InitState(42);
    EXPECT_EQ(a, draw());
    Random::InitState(43);
    // Twenty draws from a thousand values make a chance match between two seeds negligible.
    EXPECT_NE(a, draw());
}

TEST(TimeTest, FrameTimeIsCappedThenScaled) {
    World world;
    world.Step(5.0f);  // a long stall
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, Time::maximumDeltaTime);
    Time::timeScale = 0.5f;
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
    // Two steps have run and the count reads 1, so the first step is frame 0.
    EXPECT_EQ(Time::frameCount, 1);
    // The first step ran at scale 1 and added the whole cap; the second added 0.1 * 0.5 = 0.05.
    EXPECT_NEAR(Time::time, Time::maximumDeltaTime + 0.05, 1e-6);
}

}  // namespace
