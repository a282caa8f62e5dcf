// The forward renderer: draws every camera's view of the world, then the UI on top.
//
// OpenGL 3.3 core, with shaders kept to what OpenGL ES 3.0 also takes (one source, the
// #version line chosen at start). GL is loaded through libepoxy, so the renderer works on
// any context the window backend makes current (a window, or EGL offscreen in tests).
//
// Use: the backend makes a context current, calls InitGL once, SetViewport whenever the
// drawable changes size, and the world's frame calls Render (last, after every other
// system). Before InitGL succeeds Render does nothing, so headless runs never touch GL.
// ReadPixels reads the frame just drawn; WritePng saves it.
//
// Per camera (lowest depth first): clear to the sky gradient (tinted by the skybox's
// "_Tint") or the solid colour, draw the world's renderers batched by material (flat
// shading, vertex colours, one directional light plus ambient, fog), blob shadows under
// objects with rigid bodies or segment bodies, then every canvas in sorting order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace engine {

namespace render_detail {
class Backend;
}

class RenderSystem final : public System {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The render service of the current world (made on first use).
    static RenderSystem& Current();

    // Runs after every other system.
    int Order() const override { return 1000; }

    // Loads GL through the current context and builds the shaders and shared buffers.
    // False with `error` saying why (no context, GL too old, a shader failed).
    bool InitGL(std::string& error);
    bool initialised() const;
    // Frees every GL object; the context must still be current. Also done by the destructor
    // when the context is current.
    void ShutdownGL();
    // The drawable's size in pixels; also sets Screen's size so UI layout matches.
    void SetViewport(int width, int height);
    int viewportWidth() const { return width_; }
    int viewportHeight() const { return height_; }

    void Render() override;
    void Dump(Json& out) const override;

    // Waits until GL has carried out everything asked of it (benchmarks time whole frames).
    void Finish();

    // The frame last drawn, RGBA8, top row first. False before InitGL or on a GL error.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // What the last frame drew.
    struct FrameStats {
        int cameras = 0;
        int drawCalls = 0;
        int triangles = 0;
        int uiQuads = 0;
        int shadows = 0;
    };
    const FrameStats& lastFrame() const { return stats_; }
    // "OpenGL 4.5 (Core Profile) Mesa ..." once initialised.
    const std::string& glVersion() const { return glVersion_; }

private:
    std::unique_ptr<render_detail::Backend> backend_;
    int width_ = 0;
    int height_ = 0;
    FrameStats stats_;
    std::string glVersion_;
    int64_t framesDrawn_ = 0;
};

// Saves RGBA8 pixels (top row first) as a PNG file. False with `error` naming the path.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& error);

}  // namespace engine
