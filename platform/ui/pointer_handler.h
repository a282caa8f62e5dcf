// What a UI element implements to take pointer input from the event system.
//
// A press starts on the topmost ray-cast target under the pointer and goes to the nearest
// handler at or above that target in the hierarchy (a button's label passes the press to
// its button). That handler then gets the drag every frame while the pointer is held, the
// release, and the click when the pointer comes up over it again.
#pragma once
#include "platform/core/math.h"

namespace engine {

struct PointerEventData {
    // The mouse is kMouse, touches use their finger id, ScriptClick uses kScript, the
    // keyboard and gamepad focus kFocus.
    static constexpr int kMouse = -1;
    static constexpr int kScript = -2;
    static constexpr int kFocus = -3;
    int pointerId = kMouse;
    // Screen pixels, origin lower-left.
    Vector2 position{0};
    Vector2 pressPosition{0};
    // Motion since the last event of this pointer (0 on a frame without motion).
    Vector2 delta{0};
    // Whether the pointer is over the element it pressed (by the same hit test).
    bool overPressTarget = true;
    // The press ended without a real release (focus loss, the element went away).
    bool canceled = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    // Every frame while the pointer that pressed this element is held, moved or not.
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    // After OnPointerUp, when the release is over the element that was pressed.
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    // True for areas that take the pointer with their own rectangle, no graphic needed
    // (the on-screen joystick, buttons and touch pad).
    virtual bool IsRaycastArea() const { return false; }
};

}  // namespace engine
