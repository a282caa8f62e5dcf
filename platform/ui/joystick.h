// The on-screen joystick: a round area of the UI; a finger (or the mouse) that presses
// inside it and drags feeds two axes in -1..1 through the on-screen input layer, and the
// axes fall back to 0 on release, on focus loss and when the joystick is disabled.
//
// The push is the pointer's offset from the area's centre over half the area's size, kept
// within the unit circle; pushes shorter than deadZone read as 0. The handle (a child
// RectTransform anchored at the centre) follows the push, up to handleRange of the radius.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Joystick final : public Component, public PointerHandler {
    SAURHUNT_COMPONENT(Joystick)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Handle<RectTransform> handle;
    float handleRange = 1;
    float deadZone = 0;

    // The current push, each axis in -1..1.
    Vector2 value() const { return value_; }
    bool dragging() const { return dragging_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    bool IsRaycastArea() const override { return true; }

    void Awake() override;
    void OnDisable() override;

private:
    void Push(const Vector2& screenPoint);
    void Release();
    void Feed();
    Vector2 value_{0};
    bool dragging_ = false;
};

}  // namespace engine
