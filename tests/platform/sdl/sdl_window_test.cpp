// A real window on SDL's offscreen (EGL) driver: opened, sized, pumped and closed.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/input/input.h"

using namespace engine;

namespace {

TEST(SdlWindowTest, OffscreenWindowOpensAndCloses) {
    PreferOffscreenVideo();
    World world;
    Application::ResetQuit();
    SdlWindow window;
    WindowSettings s;
    s.width = 320;
    s.height = 200;
    s.vsync = false;
    s.hidden = true;
    std::string error;
    if (!window.Open(s, error)) GTEST_SKIP() << "no video driver works here: " << error;
    EXPECT_TRUE(window.isOpen());
    EXPECT_FALSE(window.videoDriver().empty());
    // The click that focuses the window is a click like any other (SDL drops it otherwise,
    // and the first click after launch was lost when the window opened unfocused).
    ASSERT_NE(SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH), nullptr);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH), "1");

    int w = 0, h = 0;
    ASSERT_TRUE(window.TakeResize(w, h)) << "the first size counts as a change";
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_FALSE(window.TakeResize(w, h));

    // Frames run with the window's pump in the input phase.
    world.GetSystem<WindowInputSystem>().Attach(&window);
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0f / 60);
        window.Present();
    }
    EXPECT_FALSE(window.closeRequested());

    // A new size reaches whoever lays out and draws, within the next frame's input phase.
    std::vector<std::pair<int, int>> sizes;
    world.GetSystem<WindowInputSystem>().onResize = [&](int nw, int nh) { sizes.emplace_back(nw, nh); };
    window.SetSize(400, 300);
    world.Step(1.0f / 60);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), std::make_pair(400, 300));
    world.Step(1.0f / 60);
    EXPECT_EQ(sizes.size(), 1u) << "told once per change";
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    world.GetSystem<WindowInputSystem>().Attach(nullptr);
    window.Close();
    EXPECT_FALSE(window.isOpen());
    // Closed twice is harmless; a second window opens after the first.
    window.Close();
    ASSERT_TRUE(window.Open(s, error)) << error;
    window.Close();
}

TEST(SdlWindowTest, ClockMovesForward) {
    double a = SdlWindow::Seconds();
    SdlWindow::Sleep(0.002);
    EXPECT_GT(SdlWindow::Seconds(), a);
}

}  // namespace
