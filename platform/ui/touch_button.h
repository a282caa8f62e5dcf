// An on-screen button that holds a virtual key (e.g. Space, LeftShift) or a mouse button
// while a finger presses it, through the on-screen input layer. In toggle mode each press
// flips it between held and free. It lets go on focus loss and when disabled. Two touch
// buttons on the same key share the on-screen hold: letting go of either frees the key.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "platform/ui/pointer_handler.h"

namespace engine {

class TouchButton final : public Component, public PointerHandler {
    SAURHUNT_COMPONENT(TouchButton)
public:
    KeyCode key = KeyCode::None;
    // 0..2, or -1 for none.
    int mouseButton = -1;
    bool toggleMode = false;

    // Holding its key or button now (a focus loss lets go of a latched one too).
    bool held() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    bool IsRaycastArea() const override { return true; }

    void Awake() override;
    void OnDisable() override;

private:
    void SetHeld(bool on);
    bool held_ = false;
    uint64_t heldSince_ = 0;  // the input's release count when it was last pressed
};

}  // namespace engine
