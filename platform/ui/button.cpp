/*
 * Turns a click on an interactable button into its onClick event and lists the button's fields for
 * reflection.
 */
#include "platform/ui/button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

SAURHUNT_REFLECT(Button) {
    t.Base<Selectable>();
    t.Field("onClick", &Button::onClick);
    t.Field("backButton", &Button::backButton);
}

}  // namespace engine
