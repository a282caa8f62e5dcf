/*
 * Turns a drag into axis values and a held mouse button in the on-screen input layer. A press
 * starts the drag, each drag event feeds its motion, and a release or a disable zeroes the axes
 * and frees the button.
 */
#include "platform/ui/touch_pad.h"

#include "platform/input/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

namespace engine {

void TouchPad::Awake() {
    EventSystem::Current();
}

void TouchPad::OnPointerDown(const PointerEventData&) {
    if (!CanvasGroupsOver(*gameObject()).interactable) return;
    dragging_ = true;
    if (mouseButton >= 0) Input::System().SetMouseButton(mouseButton, true, InputSource::OnScreen);
    Feed(Vector2(0));
}

// The event system sends a drag every frame while held, so a still finger reads as 0.
void TouchPad::OnDrag(const PointerEventData& e) {
    if (dragging_) Feed(e.delta);
}

void TouchPad::OnPointerUp(const PointerEventData&) {
    // OnDisable comes through here too, so without a drag in progress nothing is sent.
    if (!dragging_) return;
    dragging_ = false;
    // No drag events follow to overwrite the last motion, so the axes are zeroed here.
    Feed(Vector2(0));
    if (mouseButton >= 0) Input::System().SetMouseButton(mouseButton, false, InputSource::OnScreen);
}

void TouchPad::OnDisable() {
    OnPointerUp(PointerEventData{});
}

void TouchPad::Feed(const Vector2& delta) {
    InputSystem& in = Input::System();
    // A motion of 20 pixels at sensitivity 0.1 feeds 2.
    in.SetAxis(horizontalAxis, delta.x * sensitivity, InputSource::OnScreen);
    in.SetAxis(verticalAxis, delta.y * sensitivity, InputSource::OnScreen);
}

SAURHUNT_REFLECT(TouchPad) {
    t.Field("horizontalAxis", &TouchPad::horizontalAxis);
    t.Field("verticalAxis", &TouchPad::verticalAxis);
    t.Field("sensitivity", &TouchPad::sensitivity);
    t.Field("mouseButton", &TouchPad::mouseButton);
    t.Computed("dragging", [](const TouchPad& p) { return p.dragging(); });
}

}  // namespace engine
