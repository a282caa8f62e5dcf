// A push button: a click on it (press and release over it) calls onClick. A `backButton`
// is also what Escape or the gamepad's east button presses on its screen.
#pragma once
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace engine {

class Button final : public Selectable {
    SAURHUNT_COMPONENT(Button)
public:
    Event onClick;
    bool backButton = false;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
