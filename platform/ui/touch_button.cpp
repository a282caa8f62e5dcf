/*
 * Turns presses on the element into key and mouse-button state in the on-screen input layer. Each
 * press, release or disable ends in SetHeld, which also notes the input's release count, so a
 * later change of that count marks the hold as over.
 */
#include "platform/ui/touch_button.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

namespace engine {

void TouchButton::Awake() {
    EventSystem::Current();
}

void TouchButton::OnPointerDown(const PointerEventData&) {
    if (!CanvasGroupsOver(*gameObject()).interactable) return;
    // A focus loss since the button was latched has already let go of its key.
    if (held_ && Input::System().releaseCount() != heldSince_) held_ = false;
    SetHeld(toggleMode ? !held_ : true);
}

void TouchButton::OnPointerUp(const PointerEventData& e) {
    // In toggle mode lifting the finger keeps the latch; only a canceled press lets go here.
    if (!toggleMode || e.canceled) SetHeld(false);
}

void TouchButton::OnDisable() {
    SetHeld(false);
}

bool TouchButton::held() const {
    return held_ && Input::System().releaseCount() == heldSince_;
}

void TouchButton::SetHeld(bool on) {
    if (!on && !held_) return;
    InputSystem& in = Input::System();
    held_ = on;
    // If the count is 4 now and later becomes 5, held() turns false although held_ is still true.
    heldSince_ = in.releaseCount();
    if (key != KeyCode::None) in.SetKey(key, on, InputSource::OnScreen);
    if (mouseButton >= 0) in.SetMouseButton(mouseButton, on, InputSource::OnScreen);
}

SAURHUNT_REFLECT(TouchButton) {
    t.Field("key", &TouchButton::key);
    t.Field("mouseButton", &TouchButton::mouseButton);
    t.Field("toggleMode", &TouchButton::toggleMode);
    t.Computed("held", [](const TouchButton& b) { return b.held(); });
}

}  // namespace engine
