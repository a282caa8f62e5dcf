// Touches in the input system: each finger's phase from landing to lifting, and focus loss.
#include <gtest/gtest.h>

#include "platform/input/input.h"

using namespace engine;

namespace {

TEST(Touches, AFingerGoesFromBeganThroughStationaryAndMovedToEnded) {
    World world;
    InputSystem& in = Input::System();
    in.SetTouch(7, {10, 10}, true);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    // With no new SetTouch since the last one, Step turns Began into Stationary.
    world.Step(1.0f / 60);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    in.SetTouch(7, {14, 13}, true);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the position before the frame: 14 - 10 = 4 and 13 - 10 = 3.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 3));
    world.Step(1.0f / 60);
    // The lifted finger stays in the list as Ended until the next Step, so a frame that polls
    // touches can still see it go.
    in.SetTouch(7, {14, 13}, false);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Step(1.0f / 60);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Touches, FocusLossCancelsEveryFinger) {
    World world;
    InputSystem& in = Input::System();
    in.SetTouch(0, {1, 1}, true);
    in.SetTouch(1, {2, 2}, true);
    // The count is compared with its value just before the call. One ReleaseAll raises it by one,
    // though two fingers are down.
    uint64_t before = in.releaseCount();
    in.ReleaseAll();
    EXPECT_EQ(in.releaseCount(), before + 1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    world.Step(1.0f / 60);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Touches, KeysFromTheOnScreenLayerAreReleasedOnFocusLoss) {
    World world;
    InputSystem& in = Input::System();
    in.SetKey(KeyCode::Space, true, InputSource::OnScreen);
    in.SetAxis("Horizontal", 1, InputSource::OnScreen);
    // No Step follows, so the key and the axis must be cleared within ReleaseAll itself.
    in.ReleaseAll();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

}  // namespace
