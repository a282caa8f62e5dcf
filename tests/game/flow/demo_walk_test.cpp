// The demo's stand-in player: the stick it holds over time, and letting go.
#include "game/flow/demo_walk.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

struct DemoWalkTest : gametest::GameWorld {};

TEST_F(DemoWalkTest, WalksStraightThenTurnsEachRound) {
    auto* walk = GameObject::Create("DemoWalk")->AddComponent<DemoWalk>();
    walk->straightSeconds = 1;
    walk->turnSeconds = 0.5f;
    struct Sample {
        double at;  // seconds of game time
        float horizontal;
    };
    double now = 0;
    // One round is 1 s straight plus 0.5 s turning, so 0.5 and 1.25 fall in the two parts of the
    // first round; 1.75 and 2.75 are 0.25 s and 1.25 s into the second.
    for (Sample s : {Sample{0.5, 0}, Sample{1.25, 0.6f}, Sample{1.75, 0}, Sample{2.75, 0.6f}}) {
        // The samples hold absolute times, so only the difference from the last one is run.
        RunReal(s.at - now, 0.05f);
        now = s.at;
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1) << s.at;
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), s.horizontal) << s.at;
    }
}

TEST_F(DemoWalkTest, LetsGoWhenSwitchedOffAndLeavesTheScriptsInputAlone) {
    auto* walk = GameObject::Create("DemoWalk")->AddComponent<DemoWalk>();
    Input::System().SetAxis("Horizontal", -0.25f, InputSource::Script);
    Frames(2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    walk->SetEnabled(false);
    // The release is looked for one frame after the switch-off; the script's -0.25 must outlive
    // it.
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.25f);
}

}  // namespace
