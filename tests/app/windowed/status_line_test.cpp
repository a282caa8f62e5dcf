// The status line a player sees while progress is not being saved: the UI lays out below its
// band, so the menu's top bar (its score, coins and health) is never drawn under it, and
// takes its place again once the line is gone.
#include <gtest/gtest.h>

#include "platform/render/render_frame.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "tests/app/windowed/offscreen_world.h"

namespace {

using StatusLine = windowed_test::OffscreenWorld<1280, 720, engine::RenderQuality::Low>;

TEST_F(StatusLine, TheMenusTopBarStaysBelowIt) {
    engine::Screen::SetSize(kW, kH);
    world_.LoadSceneNow("Menu");
    for (int i = 0; i < 3; ++i) world_.Step(1.0f / 30);
    auto top = [] {
        const engine::Rect r = engine::GameObject::Find("/MenuCanvas/MainPanel/TopBar")
                                   ->GetComponent<engine::RectTransform>()
                                   ->screenRect();
        return r.y + r.height;
    };
    Draw();
    const float without = top();

    render_->statusLine = "Another copy of the game is using this save: progress made here is not saved.";
    Draw();
    const float bandBottom =
        static_cast<float>(kH - engine::Screen::topInset) - engine::render_detail::OverlayRowHeight(kH);
    EXPECT_GT(engine::Screen::statusInset, 0);
    EXPECT_LE(top(), bandBottom) << "the top bar lies under the status line's band";
    EXPECT_GT(without, bandBottom) << "without the inset it would: the test would not see the fault";

    render_->statusLine.clear();
    Draw();
    EXPECT_EQ(engine::Screen::statusInset, 0);
    EXPECT_FLOAT_EQ(top(), without);
}

}  // namespace
