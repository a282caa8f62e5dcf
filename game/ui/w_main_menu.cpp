/*
 * Connects the main menu's two buttons to pushes on the widget manager and supplies the lucky
 * number the mini game draws. The manager is looked up at each click, so it need not exist when
 * Awake runs.
 */
#include "game/ui/w_main_menu.h"

#include "game/ui/widget_manager.h"
#include "platform/core/random.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(wMainMenu) {
    t.Base<Widget>();
    t.Field("m_settingButton", &wMainMenu::m_settingButton);
    t.Field("m_miniGameButton", &wMainMenu::m_miniGameButton);
    // Written from outside, by the mini game when it draws a number.
    t.Field("m_text", &wMainMenu::m_text);
}

void wMainMenu::Awake() {
    Widget::Awake();
    if (engine::Button* b = m_settingButton.Get())
        b->onClick.AddListener([](const engine::MessageArg&) {
            if (WidgetManager* m = WidgetManager::Instance())
                m->Push(WidgetName::Setting, false, true, false, false);
        });
    if (engine::Button* b = m_miniGameButton.Get())
        b->onClick.AddListener([](const engine::MessageArg&) {
            if (WidgetManager* m = WidgetManager::Instance())
                m->Push(WidgetName::MiniGame, true, false, false, false);
        });
}

void wMainMenu::OnDestroy() {
    if (engine::Button* b = m_settingButton.Get()) b->onClick.RemoveAllListeners();
    if (engine::Button* b = m_miniGameButton.Get()) b->onClick.RemoveAllListeners();
}

int wMainMenu::GetRandomGeneratedNumber() {
    // The integer range leaves out its upper bound, which is why 99 gives 98 as the largest
    // result.
    return engine::Random::Range(1, 99);
}

}  // namespace Tandril::Widget
