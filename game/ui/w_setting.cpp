/*
 * Opens the audio, game and save-changes widgets and closes the settings. Awake hands each button
 * and a small action to OnClick, whose listener finds the manager at click time and passes it to
 * the action.
 */
#include "game/ui/w_setting.h"

#include "game/ui/widget_manager.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(wSetting) {
    t.Base<Widget>();
    t.Field("m_audioButton", &wSetting::m_audioButton);
    t.Field("m_gameButton", &wSetting::m_gameButton);
    t.Field("m_saveButton", &wSetting::m_saveButton);
    t.Field("m_closeButton", &wSetting::m_closeButton);
}

namespace {
// The action is a plain function pointer, so it must be a lambda without captures. The listener
// holds a copy and uses nothing of the widget's.
void OnClick(engine::Handle<engine::Button>& button, void (*action)(WidgetManager&)) {
    if (engine::Button* b = button.Get())
        b->onClick.AddListener([action](const engine::MessageArg&) {
            if (WidgetManager* m = WidgetManager::Instance()) action(*m);
        });
}
}  // namespace

void wSetting::Awake() {
    Widget::Awake();
    OnClick(m_audioButton,
            [](WidgetManager& m) { m.Push(WidgetName::AudioSetting, false, true, false, false); });
    OnClick(m_gameButton,
            [](WidgetManager& m) { m.Push(WidgetName::GameSetting, false, true, false, false); });
    OnClick(m_saveButton,
            [](WidgetManager& m) { m.Push(WidgetName::SaveSetting, false, true, false, false); });
    // Pops the top widget, not Setting by kind.
    OnClick(m_closeButton, [](WidgetManager& m) { m.Pop(false); });
}

void wSetting::OnDestroy() {
    // Walks pointers to the handles themselves; a button added to Awake must be added here too.
    for (auto* h : {&m_audioButton, &m_gameButton, &m_saveButton, &m_closeButton})
        if (engine::Button* b = h->Get()) b->onClick.RemoveAllListeners();
}

}  // namespace Tandril::Widget
