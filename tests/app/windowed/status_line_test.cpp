// The status line a player sees while progress is not being saved, and the frame-time
// readout: the UI lays out below their bands, so the menu's top bar (its score, coins and
// health) is never drawn under them, and takes its place again once they are gone.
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

    // The status line, the frame-time readout (F3) and both: each a band the UI keeps clear.
    struct Case {
        bool status, readout;
        int bands;
    };
    for (Case c : {Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 2}}) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << ", readout " << c.readout);
        render_->statusLine =
            c.status ? "Another copy of the game is using this save: progress made here is not saved." : "";
        render_->showFrameTime = c.readout;
        Draw();
        const float bandBottom =
            static_cast<float>(kH - engine::Screen::topInset) -
            engine::render_detail::OverlayRowHeight(kW, kH) * static_cast<float>(c.bands);
        EXPECT_GT(engine::Screen::statusInset, 0);
        EXPECT_LE(top(), bandBottom + 0.5f) << "the top bar lies under the overlay's bands";
        EXPECT_GT(without, bandBottom) << "without the inset it would: the test would not see the fault";
    }

    render_->statusLine.clear();
    render_->showFrameTime = false;
    Draw();
    EXPECT_EQ(engine::Screen::statusInset, 0);
    EXPECT_FLOAT_EQ(top(), without);
}

}  // namespace
