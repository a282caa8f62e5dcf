#include "app/windowed.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/screen.h"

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
    auto resize = [&render](int w, int h) {
        engine::Screen::SetSize(w, h);
        render.SetViewport(w, h);
    };
    int w = 0, h = 0;
    if (window_->TakeResize(w, h)) resize(w, h);
    // The sound device opens now, not at the first sound (which would stall that frame).
    world.GetSystem<engine::AudioSystem>();
    auto& pump = world.GetSystem<engine::WindowInputSystem>();
    pump.Attach(window_.get());
    pump.onResize = resize;
    return std::nullopt;
}

std::optional<std::string> WindowedRun::Run(engine::World& world, const Options& options,
                                            const std::function<bool()>& stop) {
    bool shot = IsScreenshotRun(options);
    // A screenshot is of frame N (default: the first); a window runs until closed.
    long long frames = options.frames >= 0 ? options.frames : (shot ? 1 : -1);
    double minFrame = options.maxFps > 0 ? 1.0 / options.maxFps : 0.0;
    double last = engine::SdlWindow::Seconds();
    for (long long f = 0; frames < 0 || f < frames; ++f) {
        double start = engine::SdlWindow::Seconds();
        // Real frame time; the world caps a long one (a stall, a breakpoint).
        float dt = shot ? options.dt : static_cast<float>(start - last);
        last = start;
        world.Step(dt);
        if (stop() || engine::Application::quitRequested() || window_->closeRequested()) break;
        // The last frame of a screenshot run is read before anything replaces it.
        if (!(shot && f + 1 == frames)) window_->Present();
        if (minFrame > 0) engine::SdlWindow::Sleep(minFrame - (engine::SdlWindow::Seconds() - start));
    }
    if (shot) {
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
