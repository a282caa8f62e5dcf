// The game's window through SDL: an OpenGL context to draw into, the event pump that feeds
// device input, fullscreen, vsync and the frame clock.
//
// The window can also be opened without any display on SDL's offscreen video driver (EGL),
// for screenshots and tests. Open() makes the context current; the renderer is then set up
// on it by the caller. Callers see no SDL type: only this folder includes SDL.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/world.h"

namespace engine {

struct WindowSettings {
    std::string title = "saurhunt";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    // Drawn but never shown (offscreen driver, or a hidden window under a display server).
    bool hidden = false;
};

class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and its GL context (current on return). False with `error` saying why.
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();
    bool isOpen() const;

    // Handles every waiting event: device input into `world`, focus, resize, fullscreen
    // toggles (F11, Alt+Enter) and close requests.
    void PumpEvents(World& world);
    // The window was closed (or the system asked the game to end).
    bool closeRequested() const;
    // True when presenting waits for the display's refresh (asked for and granted).
    bool vsyncOn() const;
    // True once after the drawable changed size, with its new size in pixels.
    bool TakeResize(int& width, int& height);
    void DrawableSize(int& width, int& height) const;

    // Asks for a new window size (in SDL's window units); the change arrives as a resize.
    void SetSize(int width, int height);
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // Shows the frame drawn (waits for the display's refresh when vsync is on).
    void Present();

    // "x11", "wayland", "offscreen"...; empty before Open.
    std::string videoDriver() const;
    // True when the OpenGL ES flavour was asked for (phones, browsers).
    static bool UsesGles();

    // A monotonic clock in seconds and a sleep, for frame timing and the frame-rate cap.
    static double Seconds();
    static void Sleep(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Makes the next Open use SDL's offscreen (EGL) video driver, unless the user has picked a
// driver through SDL_VIDEODRIVER (e.g. to run under a virtual X server).
void PreferOffscreenVideo();
// Whether a display server is there to show a window on.
bool HasDisplay();

// Pumps the window's events at the start of each frame's input phase, before the UI reads
// the pointer. Attach a window first; without one it does nothing.
class WindowInputSystem final : public System {
public:
    int Order() const override { return -500; }
    void PollInput() override;
    void Attach(SdlWindow* window) { window_ = window; }
    // Told the drawable's size in pixels when it changes (and once at the first frame), in
    // the same input phase, so the frame is laid out and drawn at the new size.
    std::function<void(int width, int height)> onResize;

private:
    SdlWindow* window_ = nullptr;
};

}  // namespace engine
