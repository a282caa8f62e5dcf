/*
 * Closes this widget from its button, giving the manager the kind that Id() returns at the moment
 * of the click.
 */
#include "game/ui/w_game_settings.h"

#include "game/ui/widget_manager.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(wGameSettings) {
    t.Base<Widget>();
    t.Field("m_closeButton", &wGameSettings::m_closeButton);
}

void wGameSettings::Awake() {
    Widget::Awake();
    if (engine::Button* b = m_closeButton.Get())
        b->onClick.AddListener([this](const engine::MessageArg&) {
            if (WidgetManager* m = WidgetManager::Instance()) m->Pop(Id(), false);
        });
}

void wGameSettings::OnDestroy() {
    // The handler captures this, so it must come off before the widget is gone.
    if (engine::Button* b = m_closeButton.Get()) b->onClick.RemoveAllListeners();
}

}  // namespace Tandril::Widget
