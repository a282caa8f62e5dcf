#include "app/windowed.h"

#include <algorithm>

#include "app/frame_loop.h"
#include "app/recording.h"
#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/screen.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

namespace saurhunt {

WindowedRun::WindowedRun() = default;

WindowedRun::~WindowedRun() {
    if (window_) window_->Close();
}

std::optional<std::string> WindowedRun::Prepare(const Options& options) {
    if (IsScreenshotRun(options)) {
        if (options.frames == 0)
            return "--screenshot draws the last frame of the run: give --frames 1 or more";
        // No display is needed to render one frame into a file.
        engine::PreferOffscreenVideo();
        return std::nullopt;
    }
    if (!engine::HasDisplay())
        return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset): use --headless, or "
               "--screenshot FILE to render offscreen";
    return std::nullopt;
}

std::optional<std::string> WindowedRun::Open(engine::World& world, const Options& options) {
    bool shot = IsScreenshotRun(options);
    engine::WindowSettings s;
    s.width = options.width;
    s.height = options.height;
    s.fullscreen = options.fullscreen && !shot;
    s.vsync = options.vsync && !shot;
    s.hidden = shot;
    window_ = std::make_unique<engine::SdlWindow>();
    std::string error;
    if (!window_->Open(s, error)) return error;

    auto& render = world.GetSystem<engine::RenderSystem>();
    if (!render.InitGL(error)) return "cannot draw on this window: " + error;
    if (!options.quality.empty())
        engine::RenderSettings::SetQuality(options.quality == "low"      ? engine::RenderQuality::Low
                                           : options.quality == "medium" ? engine::RenderQuality::Medium
                                                                         : engine::RenderQuality::High);
    auto resize = [this, &render](int w, int h) {
        engine::Screen::SetSize(w, h);
        render.SetViewport(w, h);
        if (onResize) onResize(w, h);
    };
    int w = 0, h = 0;
    if (window_->TakeResize(w, h)) resize(w, h);
    // The sound device opens now, not at the first sound (which would stall that frame).
    world.GetSystem<engine::AudioSystem>();
    auto& pump = world.GetSystem<engine::WindowInputSystem>();
    pump.Attach(window_.get());
    pump.onResize = resize;
#ifdef __EMSCRIPTEN__
    // A hidden tab runs no frames: its events (the app pause) are handled at once.
    engine::web::SetVisibilityHandler([this, &world](bool) { window_->PumpEvents(world); });
#endif
    return std::nullopt;
}

void WindowedRun::ShowStatus(engine::World& world, std::string_view text) {
    std::string& shown = world.GetSystem<engine::RenderSystem>().statusLine;
    if (shown != text) shown = text;
}

namespace {

// A window's frames: real frame times (the world caps a long one: a stall, a breakpoint),
// shown when done, paced to the display's refresh or to --max-fps. Closing the window quits
// the game like any other quit. A screenshot run uses the fixed --dt instead, so its
// picture repeats exactly, and keeps its last frame unshown for reading back.
class WindowClock final : public FrameClock {
public:
    WindowClock(engine::SdlWindow& window, const Options& options)
        : window_(window), shot_(WindowedRun::IsScreenshotRun(options)), fixedDt_(options.dt) {
        int fps = options.maxFps > 0 ? options.maxFps : (window.vsyncOn() || shot_ ? 0 : kDefaultFps);
        minFrame_ = fps > 0 ? 1.0 / fps : 0.0;
        last_ = engine::SdlWindow::Seconds();
    }

    float FrameTime() override {
        start_ = engine::SdlWindow::Seconds();
        double real = start_ - last_;
#ifdef __EMSCRIPTEN__
        // The time the page spent hidden is no game time: the game was in the background.
        if (double since = engine::web::SecondsSinceShown(); since >= 0) real = std::min(real, since);
#endif
        float dt = shot_ ? fixedDt_ : static_cast<float>(real);
        last_ = start_;
        return dt;
    }

    void FrameDone(bool last) override {
        if (window_.closeRequested()) engine::Application::Quit();
        if (shot_ && last) return;
        window_.Present();
        if (minFrame_ > 0) engine::SdlWindow::Sleep(minFrame_ - (engine::SdlWindow::Seconds() - start_));
    }

private:
    // Without vsync a window would take a whole core drawing frames nobody sees.
    static constexpr int kDefaultFps = 60;
    engine::SdlWindow& window_;
    bool shot_;
    float fixedDt_;
    double minFrame_ = 0;
    double last_ = 0, start_ = 0;
};

}  // namespace

void WindowedRun::Begin(const Options& options, Recorder* recorder) {
    bool shot = IsScreenshotRun(options);
    // A screenshot is of frame N (default: the first); a window runs until closed.
    frames_ = options.frames >= 0 ? options.frames : (shot ? 1 : -1);
    auto clock = std::make_unique<WindowClock>(*window_, options);
    if (recorder) {
        windowClock_ = std::move(clock);
        clock_ = std::make_unique<RecordingClock>(*windowClock_, *recorder);
    } else {
        clock_ = std::move(clock);
    }
}

std::optional<std::string> WindowedRun::End(engine::World& world, const Options& options) {
    if (IsScreenshotRun(options)) {
        auto& render = world.GetSystem<engine::RenderSystem>();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!render.ReadPixels(rgba, w, h)) return "cannot read the rendered frame back";
        std::string error;
        if (!engine::WritePng(options.screenshot, rgba, w, h, error)) return error;
        engine::Log("screenshot of frame " + std::to_string(world.frame()) + " written to " +
                    options.screenshot);
    }
    world.GetSystem<engine::WindowInputSystem>().Attach(nullptr);
    return std::nullopt;
}

}  // namespace saurhunt
