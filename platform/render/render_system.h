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
// What is drawn comes from lists, never from a scan of the world: renderers, cameras and
// lights add themselves while enabled on an active object (OnEnable) and leave on
// OnDisable. Each frame this system turns the lists into the frame's input (the meshes with
// their materials, the cameras in depth order, the sun, and on the Low quality the blob
// shadows with the ground under them) and the GL backend draws exactly that.
//
// Per camera (lowest depth first): the shadow map from the sun over the camera's near view
// (Medium and High), the world's renderers batched by material (vertex colours, one
// directional light plus ambient, fog), the sky where nothing was drawn, blob shadows (Low),
// see-through materials, then every canvas in sorting order and the frame-time readout.
// F3 toggles the readout, F4 steps the quality Low -> Medium -> High -> Low and names it on
// screen for two seconds.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace engine {

class Camera;
class Light;
class Renderer;

namespace render_detail {
class Backend;
struct FrameInput;
}  // namespace render_detail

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
        int shadows = 0;        // blob shadows
        int shadowCasters = 0;  // meshes drawn into the shadow map
        int instances = 0;      // copies drawn by instanced renderers
    };
    const FrameStats& lastFrame() const { return stats_; }
    // Bytes handed to GL and held there now, by kind (a software rasteriser keeps them all
    // in system memory, so they count in the process's resident size).
    struct UploadedBytes {
        size_t meshes = 0;    // vertex, skin and index buffers
        size_t textures = 0;  // with their mipmaps
        size_t copies = 0;    // instanced copies' matrices
        size_t fonts = 0;     // glyph atlases
        size_t shadowMap = 0;
        size_t total() const { return meshes + textures + copies + fonts + shadowMap; }
    };
    UploadedBytes uploadedBytes() const;
    // "OpenGL 4.5 (Core Profile) Mesa ..." once initialised.
    const std::string& glVersion() const { return glVersion_; }

    // The frame-time readout (F3): the mean time between frames and the game thread's own
    // time per frame, over the last half second.
    bool showFrameTime = false;
    const std::string& frameTimeText() const { return frameTimeText_; }
    // A line for the player shown for as long as it is set (that progress is not being
    // saved): the top overlay line, whose band the UI keeps clear (Screen::statusInset).
    std::string statusLine;
    // The quality F4 just picked ("Quality: Medium"), shown for kNoticeSeconds of real time;
    // empty once it is gone.
    std::string notice() const;
    static constexpr double kNoticeSeconds = 2.0;

    // The registered lists (see the header comment).
    void AddRenderer(Renderer& r);
    void RemoveRenderer(Renderer& r);
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    void AddLight(Light& l);
    void RemoveLight(Light& l);
    // Enabled cameras on active objects in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    size_t rendererCount() const { return renderers_.size(); }

private:
    void GatherFrame(render_detail::FrameInput& frame);
    void GatherFocus(render_detail::FrameInput& frame);
    void GatherBlobShadows(render_detail::FrameInput& frame);
    void HandleKeys();
    void MeasureFrame();

    std::unique_ptr<render_detail::Backend> backend_;
    std::unique_ptr<render_detail::FrameInput> frame_;
    int width_ = 0;
    int height_ = 0;
    FrameStats stats_;
    std::string glVersion_;
    int64_t framesDrawn_ = 0;

    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;

    using Clock = std::chrono::steady_clock;
    Clock::time_point lastFrameStart_{};
    double sumFrame_ = 0, sumWork_ = 0;
    int measured_ = 0;
    std::string frameTimeText_;
    std::string notice_;
    double noticeUntil_ = 0;
};

// Saves RGBA8 pixels (top row first) as a PNG file. False with `error` naming the path.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& error);

}  // namespace engine
