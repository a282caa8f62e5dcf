/*
 * Keeps cameras listed with the render system while they are enabled, and converts between world,
 * viewport and screen positions. WorldToScreenPoint scales the result of WorldToViewportPoint,
 * which applies the view and projection matrices. The way back, which ScreenPointToRay uses too,
 * inverts no matrix: it rebuilds the point from the field of view and the object's pose, so its
 * clamps must match those in projectionMatrix.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"
#include "platform/ui/screen.h"

namespace engine {

SAURHUNT_REFLECT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth);
    t.Field("focus", &Camera::focus);
    t.Field("focusHeight", &Camera::focusHeight);
    t.Field("focusOutline", &Camera::focusOutline);
}

// A set system_ means the camera is listed. The pointer is kept so that OnDisable and the
// destructor take the camera off the same system that listed it.
void Camera::OnEnable() {
    if (system_) return;
    system_ = &RenderSystem::Current();
    system_->AddCamera(*this);
}

void Camera::OnDisable() {
    if (!system_) return;
    system_->RemoveCamera(*this);
    system_ = nullptr;
}

Camera::~Camera() {
    if (system_) system_->RemoveCamera(*this);
}

namespace {
// Listed cameras still drawn this frame (one destroyed this frame leaves at its end).
std::vector<Camera*> LiveCameras() {
    std::vector<Camera*> out;
    if (auto* system = World::Current().FindSystem<RenderSystem>())
        for (Camera* c : system->cameras())
            if (!c->IsDestroyPending() && !c->gameObject()->IsDestroyPending()) out.push_back(c);
    return out;
}
}  // namespace

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : LiveCameras()) {
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = LiveCameras();
    // Stable, so cameras of equal depth keep the order in which the system lists them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::pixelWidth() const {
    return Screen::width;
}
int Camera::pixelHeight() const {
    return Screen::height;
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The camera's own frame without scale: a scaled camera object must not squash the view.
    glm::mat4 camToWorld = glm::mat4_cast(transform()->rotation());
    camToWorld[3] = glm::vec4(transform()->position(), 1);
    return glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    // The limits keep the projection finite: near stays above zero, far stays beyond near (near
    // 0.3 with far 0.1 gives far 0.3003), and the angle stays short of 180 degrees, where the
    // tangent of its half blows up.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(worldPoint, 1);
    glm::vec4 clip = projectionMatrix() * view;
    // Points on the camera plane have no projection; report them as just behind it.
    if (std::abs(clip.w) < 1e-7f) return Vector3(0.5f, 0.5f, view.z);
    // Dividing by w gives -1..1, which is moved to 0..1 (0.5 becomes 0.75). z stays the view
    // distance, not the clip depth, so ScreenToWorldPoint can take it back.
    return Vector3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    Vector3 v = WorldToViewportPoint(worldPoint);
    return Vector3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    // Half the visible height one unit ahead, about 0.577 at 60 degrees.
    float halfHeight = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    float ndcX = screenPoint.x / static_cast<float>(pixelWidth()) * 2 - 1;
    float ndcY = screenPoint.y / static_cast<float>(pixelHeight()) * 2 - 1;
    Vector3 local(ndcX * halfHeight * aspect() * screenPoint.z, ndcY * halfHeight * screenPoint.z,
                  screenPoint.z);
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    // The z of screenPoint is ignored. The distance must be above zero, or the point would fall on
    // the camera's position and leave no direction to normalize.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    Vector3 onNear = ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, nearPlane));
    Ray ray;
    ray.origin = onNear;
    ray.direction = glm::normalize(onNear - transform()->position());
    return ray;
}

}  // namespace engine
