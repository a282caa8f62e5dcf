// The render service: the registered lists, the frame's input gathered from them (meshes,
// cameras, sun, blob shadows and the ground under them), the keys and the frame-time readout.
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/render/camera.h"
#include "platform/render/gl_backend.h"
#include "platform/render/light.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/segment_body.h"
#include "platform/ui/screen.h"

namespace engine {

RenderSystem::RenderSystem() : frame_(std::make_unique<render_detail::FrameInput>()) {}

RenderSystem::~RenderSystem() {
    // Its status line goes with it.
    Screen::statusInset = 0;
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
    RenderSettings::deviceQuality = RenderSettings::DefaultQuality(!backend->desktop());
    if (!RenderSettings::qualityChosen) RenderSettings::quality = RenderSettings::deviceQuality;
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

// --- the lists --------------------------------------------------------------------------------

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
// Destroyed this frame: still listed until its OnDisable at the end of the frame, but no
// longer drawn (as a lookup would no longer find it).
bool Live(const Component& c) {
    return !c.IsDestroyPending() && !c.gameObject()->IsDestroyPending();
}
}  // namespace

void RenderSystem::AddRenderer(Renderer& r) {
    AddOnce(renderers_, r);
}
void RenderSystem::RemoveRenderer(Renderer& r) {
    RemoveFrom(renderers_, r);
}
void RenderSystem::AddCamera(Camera& c) {
    AddOnce(cameras_, c);
}
void RenderSystem::RemoveCamera(Camera& c) {
    RemoveFrom(cameras_, c);
}
void RenderSystem::AddLight(Light& l) {
    AddOnce(lights_, l);
}
void RenderSystem::RemoveLight(Light& l) {
    RemoveFrom(lights_, l);
}

// --- the frame --------------------------------------------------------------------------------

void RenderSystem::Render() {
    // Read without a window too, so a script can press them.
    HandleKeys();
    if (!backend_) return;
    auto start = Clock::now();
    if (width_ < 1 || height_ < 1) SetViewport(Screen::width, Screen::height);
    GatherFrame(*frame_);
    backend_->DrawFrame(*frame_, width_, height_, stats_);
    ++framesDrawn_;
    sumWork_ += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (lastFrameStart_ != Clock::time_point{})
        sumFrame_ += std::chrono::duration<double, std::milli>(start - lastFrameStart_).count();
    lastFrameStart_ = start;
    MeasureFrame();
}

void RenderSystem::HandleKeys() {
    // The window's keys, read past a full-screen ad's hold on the game's input.
    if (Input::System().KeyDown(KeyCode::F3)) showFrameTime = !showFrameTime;
    if (Input::System().KeyDown(KeyCode::F4)) {
        int next = (static_cast<int>(RenderSettings::quality) + 1) % 3;
        RenderSettings::SetQuality(static_cast<RenderQuality>(next));
        if (RenderSettings::onQualityPicked) RenderSettings::onQualityPicked(RenderSettings::quality);
        std::string name = Codec<RenderQuality>::Encode(RenderSettings::quality).get<std::string>();
        Log("Render quality: " + name);
        notice_ = "Quality: " + name;
        noticeUntil_ = Time::unscaledTime + kNoticeSeconds;
    }
}

std::string RenderSystem::notice() const {
    return Time::unscaledTime < noticeUntil_ ? notice_ : std::string();
}

void RenderSystem::MeasureFrame() {
    // Averaged over about half a second, so the numbers can be read.
    if (++measured_ < 30) return;
    char text[96];
    double frameMs = sumFrame_ / std::max(measured_ - 1, 1);
    std::snprintf(text, sizeof text, "%.1f ms  %.0f fps  render %.1f ms", frameMs,
                  frameMs > 0 ? 1000.0 / frameMs : 0.0, sumWork_ / measured_);
    frameTimeText_ = text;
    sumFrame_ = sumWork_ = 0;
    measured_ = 0;
    lastFrameStart_ = {};
}

void RenderSystem::GatherFrame(render_detail::FrameInput& frame) {
    frame.entries.clear();
    frame.blobs.clear();
    frame.quality = RenderSettings::quality;
    // The renderers' hooks may add or remove renderers (a mesh rebuilt from data): walk a copy.
    std::vector<Renderer*> snapshot = renderers_;
    for (Renderer* r : snapshot)
        if (Live(*r)) r->CollectDraws(frame.entries);
    frame.cameras.clear();
    for (Camera* c : Camera::allCameras()) frame.cameras.push_back(c);
    GatherFocus(frame);
    frame.sun = Light::sun();
    if (frame.quality == RenderQuality::Low) GatherBlobShadows(frame);
    frame.overlay.clear();
    // The status line and the frame-time readout are bands at the top for as long as they
    // stay, and the UI lays out below them, so neither covers the HUD or a menu's top bar.
    if (!statusLine.empty()) frame.overlay.push_back(statusLine);
    if (showFrameTime) frame.overlay.push_back(frameTimeText_.empty() ? "measuring..." : frameTimeText_);
    Screen::statusInset =
        static_cast<int>(std::ceil(render_detail::OverlayRowHeight(Screen::width, Screen::height) *
                                   static_cast<float>(frame.overlay.size())));
    frame.notice = notice();
}

// Marks each camera's focus among the entries and measures it: the point its line of sight
// ends at and the sphere round its meshes.
void RenderSystem::GatherFocus(render_detail::FrameInput& frame) {
    frame.focus.assign(frame.cameras.size(), render_detail::CameraFocus{});
    for (size_t i = 0; i < frame.cameras.size() && i < 32; ++i) {
        const Camera& camera = *frame.cameras[i];
        const Transform* focus = camera.focus.Get();
        if (!focus || !focus->gameObject()->activeInHierarchy()) continue;
        render_detail::CameraFocus& f = frame.focus[i];
        f.point = focus->position() + Vector3(0, camera.focusHeight, 0);
        f.outline = camera.focusOutline;
        Vector3 lo(0), hi(0);
        bool any = false;
        for (render_detail::DrawEntry& e : frame.entries) {
            if (e.instances || !e.renderer->transform()->IsChildOf(focus)) continue;
            e.focusOf |= 1u << i;
            Vector3 c = Vector3(e.model * glm::vec4(e.boundsCenter, 1));
            float scale = std::max({glm::length(Vector3(e.model[0])), glm::length(Vector3(e.model[1])),
                                    glm::length(Vector3(e.model[2]))});
            Vector3 r(e.boundsRadius * scale);
            lo = any ? glm::min(lo, c - r) : c - r;
            hi = any ? glm::max(hi, c + r) : c + r;
            any = true;
        }
        f.on = true;
        f.center = any ? (lo + hi) * 0.5f : f.point;
        f.radius = any ? 0.5f * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) : 0.0f;
    }
}

namespace {
// The ground under (x, z): `terrain` where there is one, else the first collider below
// that does not belong to `self`; its height and upward normal.
bool GroundBelow(const Vector3& p, const GameObject* self, Terrain* terrain, float& groundY,
                 Vector3& normal) {
    if (terrain && terrain->terrainData) {
        Vector3 corner = terrain->GetPosition();
        Vector3 size = terrain->terrainData->size();
        if (p.x >= corner.x && p.z >= corner.z && p.x <= corner.x + size.x && p.z <= corner.z + size.z) {
            groundY = corner.y + terrain->SampleHeight(p);
            normal = terrain->terrainData->GetInterpolatedNormal((p.x - corner.x) / size.x,
                                                                 (p.z - corner.z) / size.z);
            return true;
        }
    }
    // Ray casts only where physics runs anyway: drawing never starts a simulation.
    if (!World::Current().FindSystem<PhysicsWorld>()) return false;
    for (const RaycastHit& hit :
         Physics::RaycastAll(p + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), 30.0f, Physics::DefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore)) {
        if (hit.transform && self && hit.transform->IsChildOf(self->transform())) continue;
        groundY = hit.point.y;
        normal = hit.normal.y > 0.1f ? glm::normalize(hit.normal) : Vector3(0, 1, 0);
        return true;
    }
    return false;
}

// Who casts a renderer's blob: the rigid body that moves it, else the top of its tree of
// segment bodies (the bone chain of an animal); none for anything else.
GameObject* BlobOwner(Renderer& r) {
    if (Rigidbody* body = r.GetComponentInParent<Rigidbody>()) return body->gameObject();
    if (dynamic_cast<SegmentBody*>(&r)) return r.transform()->root()->gameObject();
    return nullptr;
}
}  // namespace

void RenderSystem::GatherBlobShadows(render_detail::FrameInput& frame) {
    // Owners in the order their first renderer was listed.
    std::vector<GameObject*> owners;
    for (const render_detail::DrawEntry& e : frame.entries) {
        if (!e.castShadows || e.part != 0) continue;
        GameObject* owner = BlobOwner(*e.renderer);
        if (owner && std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
    }
    // Looked up once a frame, not once a blob: finding it walks the whole world.
    Terrain* terrain = owners.empty() ? nullptr : Terrain::activeTerrain();
    for (GameObject* owner : owners) {
        // The owner's footprint, measured along its own heading so a long animal gets a long
        // blob: every shadow-casting mesh's box under it, turned into the owner's yaw frame.
        Vector3 forward = owner->transform()->forward();
        float yaw = std::atan2(forward.x, forward.z);
        glm::mat3 heading = glm::mat3(glm::rotate(glm::mat4(1), yaw, Vector3(0, 1, 0)));
        glm::mat3 toHeading = glm::transpose(heading);
        Vector3 origin = owner->transform()->position();
        Vector3 lo(0), hi(0);
        bool any = false;
        for (const render_detail::DrawEntry& e : frame.entries) {
            if (!e.castShadows || !e.renderer->transform()->IsChildOf(owner->transform())) continue;
            glm::mat3 toLocal = toHeading * glm::mat3(e.model);
            Vector3 centre = toHeading * (Vector3(e.model * glm::vec4(e.boundsCenter, 1)) - origin);
            Vector3 extents(0);
            for (int axis = 0; axis < 3; ++axis) extents += glm::abs(toLocal[axis]) * e.boundsExtents[axis];
            lo = any ? glm::min(lo, centre - extents) : centre - extents;
            hi = any ? glm::max(hi, centre + extents) : centre + extents;
            any = true;
        }
        if (!any) continue;
        Vector3 centre = origin + heading * ((lo + hi) * 0.5f);
        // Wider than the thing itself by a margin, so the soft rim shows round its feet.
        float radiusX = 0.5f * (hi.x - lo.x) + 0.6f;
        float radiusZ = 0.5f * (hi.z - lo.z) + 0.6f;
        float groundY = 0;
        Vector3 normal(0, 1, 0);
        if (!GroundBelow(Vector3(centre.x, origin.y + hi.y, centre.z), owner, terrain, groundY, normal))
            continue;
        // Fades out as the thing rises: nothing left a few of its sizes above the ground.
        float above = std::max(0.0f, origin.y + lo.y - groundY);
        float size = std::max(radiusX, radiusZ);
        float strength = 0.5f * std::clamp(1.0f - above / (size * 2.0f + 1.0f), 0.0f, 1.0f);
        if (strength <= 0.01f) continue;
        // Laid on the slope under the centre, lifted a little so it does not sink into it.
        glm::mat4 model = glm::translate(glm::mat4(1), Vector3(centre.x, groundY, centre.z) + normal * 0.08f);
        model *= glm::mat4_cast(glm::rotation(Vector3(0, 1, 0), glm::normalize(normal)));
        model = glm::rotate(model, yaw, Vector3(0, 1, 0));
        model = glm::scale(model, Vector3(radiusX, 1, radiusZ));
        frame.blobs.push_back({model, strength});
    }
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

RenderSystem::UploadedBytes RenderSystem::uploadedBytes() const {
    return backend_ ? backend_->Uploaded() : UploadedBytes{};
}

void RenderSystem::Dump(Json& out) const {
    // Headless runs list renderers here too, but only a drawing renderer has anything to say.
    if (!initialised()) return;
    Json r = Json::object();
    r["initialised"] = initialised();
    r["glVersion"] = glVersion_;
    r["viewport"] = {width_, height_};
    r["framesDrawn"] = framesDrawn_;
    r["lastFrame"] = {{"cameras", stats_.cameras},     {"drawCalls", stats_.drawCalls},
                      {"triangles", stats_.triangles}, {"uiQuads", stats_.uiQuads},
                      {"shadows", stats_.shadows},     {"shadowCasters", stats_.shadowCasters},
                      {"instances", stats_.instances}};
    r["settings"] = RenderSettings::ToJson();
    out["render"] = r;
}

}  // namespace engine
