/*
 * Ties the close button to the widget manager: Awake adds a handler that pops AudioSetting by
 * kind, and OnDestroy takes it off.
 */
#include "game/ui/w_audio_settings.h"

#include "game/ui/widget_manager.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(wAudioSettings) {
    t.Base<Widget>();
    t.Field("m_closeButton", &wAudioSettings::m_closeButton);
}

void wAudioSettings::Awake() {
    Widget::Awake();
    if (engine::Button* b = m_closeButton.Get())
        b->onClick.AddListener([](const engine::MessageArg&) {
            if (WidgetManager* m = WidgetManager::Instance()) m->Pop(WidgetName::AudioSetting, false);
        });
}

void wAudioSettings::OnDestroy() {
    // Clears all of the button's listeners, including those added elsewhere.
    if (engine::Button* b = m_closeButton.Get()) b->onClick.RemoveAllListeners();
}

}  // namespace Tandril::Widget
