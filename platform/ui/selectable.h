// The base of the UI controls a player presses (buttons, toggles, sliders).
//
// A control is interactable when its own flag is on and every canvas group above it is
// interactable. It tints its target graphic (by default the graphic on its own object) with
// the normal, pressed or disabled colour, and `pressed()` is what a renderer shows.
//
// On a canvas with `navigation` on, the keyboard and gamepad reach it too (see the event
// system): `navigable` off leaves it to the pointer alone, and `focusFirst` marks where the
// focus goes when its screen opens.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
    SAURHUNT_COMPONENT(Selectable)
public:
    ~Selectable() override = 0;

    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool navigable = true;
    bool focusFirst = false;

    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    // Held down by a pointer that is still over it.
    bool pressed() const { return pressed_ && IsInteractable(); }
    // The graphic it tints: targetGraphic, else the graphic on its own object.
    Graphic* TintedGraphic() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    // Enter, Space or the gamepad's south button on the focused control: a press and release
    // over it, as a tap would make.
    virtual void OnSubmit();
    // An arrow (or the pad's d-pad or stick) pressed while it has the focus: true when the
    // control used it (a slider steps), false to let the focus move on that way.
    virtual bool OnMoveKey(const Vector2& direction) {
        (void)direction;
        return false;
    }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    void UpdateTint();

private:
    bool pressed_ = false;
};

}  // namespace engine
