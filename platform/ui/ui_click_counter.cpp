/*
 * Switches the overlay object on and off and exposes these actions, with the counter, to
 * reflection by name.
 */
#include "platform/ui/ui_click_counter.h"

#include "platform/core/game_object.h"

namespace engine {

void UIClickCounter::ShowOverlay() {
    // With no object behind the handle, the call does nothing.
    if (GameObject* o = overlay.Get()) o->SetActive(true);
}

void UIClickCounter::HideOverlay() {
    if (GameObject* o = overlay.Get()) o->SetActive(false);
}

SAURHUNT_REFLECT(UIClickCounter) {
    t.Field("clicks", &UIClickCounter::clicks);
    t.Field("overlay", &UIClickCounter::overlay);
    t.Method("Count", &UIClickCounter::Count);
    t.Method("ShowOverlay", &UIClickCounter::ShowOverlay);
    t.Method("HideOverlay", &UIClickCounter::HideOverlay);
}

}  // namespace engine
