/*
 * Turns a held pointer into two axis values. A press that the canvas groups allow sets dragging_,
 * and from then on pointer events go through Push, which stores the push in value_, hands it to
 * the input system through Feed and moves the handle. Release puts all of that back to zero, but
 * only while a drag is on.
 */
#include "platform/ui/joystick.h"

#include <glm/geometric.hpp>

#include "platform/input/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

namespace engine {

// Waking up makes sure an event system exists to feed the joystick.
void Joystick::Awake() {
    EventSystem::Current();
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (!CanvasGroupsOver(*gameObject()).interactable) return;
    dragging_ = true;
    Push(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (dragging_) Push(e.position);
}

void Joystick::OnPointerUp(const PointerEventData&) {
    Release();
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::Push(const Vector2& screenPoint) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    Vector2 half = r.size() * 0.5f;
    Vector2 offset = rt->ScreenToLocal(screenPoint) - r.center();
    // An axis without size reads 0 instead of dividing by zero. In a 200 x 200 area an offset of
    // (100, 100) gives (1, 1), whose length 1.41 brings it back to about (0.71, 0.71).
    Vector2 v{half.x > 0 ? offset.x / half.x : 0, half.y > 0 ? offset.y / half.y : 0};
    float length = glm::length(v);
    if (length > 1) v /= length;
    // The rest of the range is not rescaled: with deadZone 0.2, a push of 0.19 reads 0 and one of
    // 0.21 stays 0.21.
    if (length < deadZone) v = Vector2(0);
    value_ = v;
    Feed();
    if (RectTransform* h = handle.Get()) h->anchoredPosition = v * half * handleRange;
}

void Joystick::Release() {
    // Without this check, disabling an idle joystick would write 0 to axes it is not driving.
    if (!dragging_) return;
    dragging_ = false;
    value_ = Vector2(0);
    Feed();
    if (RectTransform* h = handle.Get()) h->anchoredPosition = Vector2(0);
}

void Joystick::Feed() {
    InputSystem& in = Input::System();
    in.SetAxis(horizontalAxis, value_.x, InputSource::OnScreen);
    in.SetAxis(verticalAxis, value_.y, InputSource::OnScreen);
}

SAURHUNT_REFLECT(Joystick) {
    t.Field("horizontalAxis", &Joystick::horizontalAxis);
    t.Field("verticalAxis", &Joystick::verticalAxis);
    t.Field("handle", &Joystick::handle);
    t.Field("handleRange", &Joystick::handleRange);
    t.Field("deadZone", &Joystick::deadZone);
    t.Computed("value", [](const Joystick& j) { return Codec<Vector2>::Encode(j.value()); });
    t.Computed("dragging", [](const Joystick& j) { return j.dragging(); });
}

}  // namespace engine
