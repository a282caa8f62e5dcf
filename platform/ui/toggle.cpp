/*
 * Keeps the on/off state and makes the check mark follow it. Clicks go through SetIsOn, which
 * notifies listeners; a value set by reflection before Awake takes the quiet path.
 */
#include "platform/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    // Setting the current value again fires no event, so a listener that writes the same value
    // back cannot loop.
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Awake() {
    awake_ = true;
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

SAURHUNT_REFLECT(Toggle) {
    t.Base<Selectable>();
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    // Loading a scene sets the value quietly; a script's `set` after start-up notifies.
    t.Property<bool>(
        "isOn", [](const Toggle& x) { return x.isOn(); },
        [](Toggle& x, const bool& v) { x.awake_ ? x.SetIsOn(v) : x.SetIsOnWithoutNotify(v); });
}

}  // namespace engine
