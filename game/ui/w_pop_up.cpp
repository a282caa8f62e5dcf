/*
 * Lets the close button pop whatever widget is on top, naming no kind.
 */
#include "game/ui/w_pop_up.h"

#include "game/ui/widget_manager.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(wPopUp) {
    t.Base<Widget>();
    t.Field("m_closeButton", &wPopUp::m_closeButton);
    t.Method("Reset", &wPopUp::Reset);
}

void wPopUp::Awake() {
    Widget::Awake();
    if (engine::Button* b = m_closeButton.Get())
        b->onClick.AddListener([](const engine::MessageArg&) {
            if (WidgetManager* m = WidgetManager::Instance()) m->Pop(false);
        });
}

// Also registered by name; once it has run, the button stays dead, since Awake is where the
// handler is added.
void wPopUp::Reset() {
    if (engine::Button* b = m_closeButton.Get()) b->onClick.RemoveAllListeners();
}

}  // namespace Tandril::Widget
