#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/application.h"
#include "platform/sdl/sdl_input.h"

namespace engine {

namespace {

// The one place that says which GL the game asks for: OpenGL ES 3.0 where only ES exists
// (phones, browsers), OpenGL 3.3 core elsewhere. The renderer keeps to the shared subset.
void RequestContext() {
    if (SdlWindow::UsesGles()) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

}  // namespace

// Made once in the constructor and kept until destruction, so methods can read it with no window
// open. ownsVideo and ownsPads record which subsystems started, so that Close gives back just
// those; SDL counts starts and quits per subsystem.
struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlInput input;
    bool closeRequested = false;
    bool vsyncOn = false;
    bool resized = false;
    bool fullscreen = false;
    bool ownsVideo = false;
    bool ownsPads = false;

    // Needs an open window. With a 1280x720 window and a 2560x1440 drawable, pointer positions
    // have to be doubled to land on the right pixel.
    void UpdateSurface() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        input.SetSurface(ww, wh, dw, dh);
    }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::UsesGles() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(SAURHUNT_GLES)
    return true;
#else
    return false;
#endif
}

void PreferOffscreenVideo() {
    // The last argument, 0, keeps a value already in the environment. SDL reads the variable when
    // the video subsystem starts, so this has to run before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

bool SdlWindow::Open(const WindowSettings& s, std::string& error) {
    Close();
    // Touches are handled as touches; no mouse events made up from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The phone's back button arrives as a key instead of ending the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL drops a click that gives the window the focus (on X11, one within 10 ms of the
    // focus arriving): a player's first click after launch was lost whenever the window
    // opened without the focus. Every click counts.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video driver works: ") + SDL_GetError();
        return false;
    }
    impl_->ownsVideo = true;
    // Gamepads are optional: a machine without the subsystem still gets a window.
    impl_->ownsPads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    RequestContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                     s.height, flags);
    if (!impl_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        error = std::string("cannot create an ") + (UsesGles() ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                " context: " + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // Adaptive vsync where the driver has it, else plain vsync; off when not wanted.
    if (s.vsync) {
        impl_->vsyncOn = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
        impl_->vsyncOn = false;
    }
    impl_->fullscreen = s.fullscreen;
    impl_->closeRequested = false;
    impl_->resized = true;  // the first size counts as a change
    impl_->UpdateSurface();
    Application::SetUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
    return true;
}

void SdlWindow::Close() {
    // The URL opener is installed only once a context exists, so it is cleared under the same
    // condition. The context is released and deleted while its window still exists. Pointers and
    // flags are reset along the way, so a second call does nothing.
    if (impl_->context) {
        Application::SetUrlOpener(nullptr);
        SDL_GL_MakeCurrent(impl_->window, nullptr);
        SDL_GL_DeleteContext(impl_->context);
        impl_->context = nullptr;
    }
    if (impl_->window) {
        SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
    }
    if (impl_->ownsPads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (impl_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl_->ownsPads = impl_->ownsVideo = false;
}

bool SdlWindow::isOpen() const {
    return impl_->window != nullptr;
}
bool SdlWindow::closeRequested() const {
    return impl_->closeRequested;
}

bool SdlWindow::vsyncOn() const {
    return impl_ && impl_->vsyncOn;
}

void SdlWindow::PumpEvents(World& world) {
    if (!impl_->window) return;
    SDL_Event e;
    // Empties the whole queue, so several size changes in one frame end up as a single flag.
    while (SDL_PollEvent(&e)) {
        switch (impl_->input.Handle(e, world)) {
            case SdlInput::Request::Quit:
                impl_->closeRequested = true;
                // The window stays open here; only the flag and the application learn of the
                // request.
                Application::Quit();
                break;
            case SdlInput::Request::ToggleFullscreen:
                SetFullscreen(!impl_->fullscreen);
                break;
            case SdlInput::Request::Resized:
                // Done inside the loop so that pointer events later in the same queue are scaled
                // by the new size.
                impl_->UpdateSurface();
                impl_->resized = true;
                break;
            case SdlInput::Request::None:
                break;
        }
    }
    impl_->input.Flush(world);
}

bool SdlWindow::TakeResize(int& width, int& height) {
    // On false the outputs are left untouched. On true the size is measured now, so it is the
    // latest one and not that of the first event.
    if (!impl_->resized || !impl_->window) return false;
    impl_->resized = false;
    DrawableSize(width, height);
    return true;
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

void SdlWindow::SetSize(int width, int height) {
    if (!impl_->window) return;
    SDL_SetWindowSize(impl_->window, width, height);
    // Some drivers send no event for a size they were told to take.
    impl_->UpdateSurface();
    impl_->resized = true;
}

void SdlWindow::SetFullscreen(bool on) {
    if (!impl_->window) return;
    // The flag follows only a switch SDL accepted, so the next toggle starts from the real state.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        impl_->fullscreen = on;
    impl_->UpdateSurface();
    impl_->resized = true;
}

bool SdlWindow::fullscreen() const {
    return impl_->fullscreen;
}

void SdlWindow::Present() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

std::string SdlWindow::videoDriver() const {
    const char* d = impl_->window ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

double SdlWindow::Seconds() {
    // Read once, as the counter's frequency is fixed while the system runs. The zero point is
    // arbitrary, so only differences between two readings mean anything.
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void SdlWindow::Sleep(double seconds) {
#ifdef __EMSCRIPTEN__
    // The page calls each frame at the display's rate; a wait here would only spin.
    (void)seconds;
#else
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
#endif
}

void WindowInputSystem::PollInput() {
    if (!window_) return;
    window_->PumpEvents(World::Current());
    int w = 0, h = 0;
    // TakeResize runs first and clears the flag even when onResize is empty, so the callback must
    // be set before the first PollInput to hear the opening size.
    if (window_->TakeResize(w, h) && onResize) onResize(w, h);
}

}  // namespace engine
