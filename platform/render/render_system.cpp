#include "platform/render/render_system.h"

#include "platform/core/log.h"
#include "platform/render/gl_backend.h"
#include "platform/render/render_settings.h"
#include "platform/ui/screen.h"

namespace engine {

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // GL objects can only be freed while some context is current; otherwise the context's
    // own destruction frees them.
    if (backend_ && glGetString(GL_VERSION)) backend_->Shutdown();
}

RenderSystem& RenderSystem::Current() {
    return World::Current().GetSystem<RenderSystem>();
}

bool RenderSystem::InitGL(std::string& error) {
    if (backend_) ShutdownGL();
    auto backend = std::make_unique<render_detail::Backend>();
    if (!backend->Init(error, glVersion_)) return false;
    backend_ = std::move(backend);
    return true;
}

bool RenderSystem::initialised() const {
    return backend_ != nullptr;
}

void RenderSystem::ShutdownGL() {
    if (backend_) backend_->Shutdown();
    backend_.reset();
}

void RenderSystem::SetViewport(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    Screen::SetSize(width_, height_);
}

void RenderSystem::Render() {
    if (!backend_) return;
    if (width_ < 1 || height_ < 1) SetViewport(Screen::width, Screen::height);
    backend_->DrawFrame(width_, height_, stats_);
    ++framesDrawn_;
}

void RenderSystem::Finish() {
    if (backend_) glFinish();
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!backend_) return false;
    width = width_;
    height = height_;
    return backend_->ReadPixels(width_, height_, rgba);
}

void RenderSystem::Dump(Json& out) const {
    Json r = Json::object();
    r["initialised"] = initialised();
    r["glVersion"] = glVersion_;
    r["viewport"] = {width_, height_};
    r["framesDrawn"] = framesDrawn_;
    r["lastFrame"] = {{"cameras", stats_.cameras},
                      {"drawCalls", stats_.drawCalls},
                      {"triangles", stats_.triangles},
                      {"uiQuads", stats_.uiQuads},
                      {"shadows", stats_.shadows}};
    r["settings"] = RenderSettings::ToJson();
    out["render"] = r;
}

}  // namespace engine
