// The windowed side of a run: the window (or an offscreen surface for --screenshot), the
// renderer on it, and the frame loop with real frame times. Everything else (options,
// script, saved progress, scene, dump) is shared with headless runs in the runner.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/frame_loop.h"
#include "app/runner.h"
#include "platform/core/world.h"

namespace engine {
class SdlWindow;
}

namespace saurhunt {

class Recorder;

class WindowedRun {
public:
    WindowedRun();
    ~WindowedRun();

    // Before the world exists: picks the video driver (offscreen for screenshots) and says
    // why no window can be had, if so.
    std::optional<std::string> Prepare(const Options& options);
    // Opens the window and sets up rendering on it; before the first scene loads, so that
    // the scene sees the real screen size.
    std::optional<std::string> Open(engine::World& world, const Options& options);
    // The window's frames: Begin makes their clock (`recorder`, may be null, is told each
    // frame's time), the caller runs `frames()` frames on `clock()` (-1: until the window
    // closes or the game quits), then End writes the screenshot if one was asked for.
    void Begin(const Options& options, Recorder* recorder);
    FrameClock& clock() { return *clock_; }
    long long frames() const { return frames_; }
    std::optional<std::string> End(engine::World& world, const Options& options);
    // Keeps `text` on screen with the other overlay lines (empty: nothing), e.g. that
    // progress is not being saved.
    static void ShowStatus(engine::World& world, std::string_view text);
    // Told the drawable's size when it changes (after the screen and the renderer are).
    std::function<void(int width, int height)> onResize;

    // Screenshot runs use a fixed frame time and a memory save, so they repeat exactly.
    static bool IsScreenshotRun(const Options& options) { return !options.screenshot.empty(); }

private:
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<FrameClock> windowClock_;
    std::unique_ptr<FrameClock> clock_;  // the window's clock, or a recording of it
    long long frames_ = -1;
};

}  // namespace saurhunt
