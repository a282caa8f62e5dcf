/*
 * Keeps track of whether a control is held and turns that, together with its interactable state,
 * into a tint. The pointer handlers change pressed_ without asking whether the control is
 * interactable; pressed() and UpdateTint apply that condition when they read it. A subclass that
 * overrides these handlers or Awake and LateUpdate has to call the base version, as Slider does,
 * or the tint falls behind.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace engine {

// The destructor is pure to make the class abstract, but derived destructors still call it, so it
// needs a body.
Selectable::~Selectable() = default;

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroupsOver(*gameObject()).interactable;
}

Graphic* Selectable::TintedGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    UpdateTint();
}

void Selectable::OnDrag(const PointerEventData& e) {
    // Sliding off the control shows it released; sliding back shows it pressed again.
    if (pressed_ != e.overPressTarget) {
        pressed_ = e.overPressTarget;
        UpdateTint();
    }
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    UpdateTint();
}

void Selectable::OnSubmit() {
    // The event's defaults already say the pointer is over its target, and the three calls keep
    // the order of a real tap.
    PointerEventData e;
    e.pointerId = PointerEventData::kFocus;
    OnPointerDown(e);
    OnPointerUp(e);
    OnPointerClick(e);
}

void Selectable::Awake() {
    UpdateTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = TintedGraphic()) g->SetTint(Color{});
}

// Canvas groups can change at any time, so the look is refreshed once per frame too.
void Selectable::LateUpdate() {
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* g = TintedGraphic();
    if (!g) return;
    // Disabled wins over pressed, so a control switched off while held shows disabledColor at
    // once.
    g->SetTint(!IsInteractable() ? disabledColor : pressed() ? pressedColor : normalColor);
}

SAURHUNT_REFLECT(Selectable) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Field("navigable", &Selectable::navigable);
    t.Field("focusFirst", &Selectable::focusFirst);
    t.Computed("pressed", [](const Selectable& s) { return s.pressed(); });
    t.Computed("isInteractable", [](const Selectable& s) { return s.IsInteractable(); });
}

}  // namespace engine
