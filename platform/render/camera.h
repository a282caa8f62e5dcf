// Cameras: where the world is seen from, and how a frame is cleared.
//
// A camera looks along its object's +z with +y up (left-handed). Screen points are pixels of
// the viewport, origin at the lower-left, +y up (the same as the pointer position); z of a
// screen point is the distance in front of the camera in world units.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace engine {

class RenderSystem;
class Transform;

enum class CameraClearFlags { Skybox, SolidColor };

// A half-line: `direction` is unit length.
struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
    SAURHUNT_COMPONENT(Camera)
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Cameras draw in order of depth; the highest is drawn last (on top).
    float depth = 0;
    // What this camera is there to show (a follow camera's target), or none. Drawing only:
    // scenery copies in the line of sight from the camera to `focus` + `focusHeight` up are
    // left out, the focus's parts hidden behind anything show as a `focusOutline` glow, and
    // its parts close to the camera (a tail swung up into the view) fade out.
    Handle<Transform> focus;
    float focusHeight = 0;
    Color focusOutline{1.0f, 0.86f, 0.35f, 0.75f};

    // The enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera (in the order they were enabled); none when there is no camera at all.
    static Camera* main();
    // Every enabled camera on an active object, in drawing order (lowest depth first).
    static std::vector<Camera*> allCameras();

    // The viewport this camera draws into (the screen size).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Left-handed view and clip matrices (clip z in -1..1, as GL wants).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // A world point as a screen point; z <= 0 means the point is behind the camera.
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // A world point in 0..1 across the viewport (origin lower-left), z as above.
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    // The world point at screen (x, y) that lies z units in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // The ray from the camera through screen point (x, y); starts on the near plane.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ScreenPointToRay(const Vector2& screenPoint) const {
        return ScreenPointToRay(Vector3(screenPoint, 0));
    }

    // Listed with the RenderSystem while enabled on an active object.
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    RenderSystem* system_ = nullptr;
};

}  // namespace engine

SAURHUNT_ENUM(engine::CameraClearFlags, {"Skybox", engine::CameraClearFlags::Skybox},
              {"SolidColor", engine::CameraClearFlags::SolidColor})
