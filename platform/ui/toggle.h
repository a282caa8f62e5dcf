// An on/off switch: a click flips isOn and calls onValueChanged with the new value; its
// `graphic` (the check mark) is shown only while on.
#pragma once
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace engine {

class Toggle final : public Selectable {
    SAURHUNT_COMPONENT(Toggle)
public:
    Handle<Graphic> graphic;
    // Called with the new value (bool) on every change.
    Event onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void Awake() override;

private:
    void ShowGraphic();
    bool isOn_ = false;
    bool awake_ = false;
};

}  // namespace engine
