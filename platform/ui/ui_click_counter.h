// A tiny component for trying the UI: a button's onClick bound to Count adds to `clicks`.
#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace engine {

class UIClickCounter final : public Component {
    SAURHUNT_COMPONENT(UIClickCounter)
public:
    int clicks = 0;
    // An object to switch on and off with ShowOverlay / HideOverlay (e.g. a blocking panel).
    Handle<GameObject> overlay;

    void Count() { ++clicks; }
    void ShowOverlay();
    void HideOverlay();
};

}  // namespace engine
