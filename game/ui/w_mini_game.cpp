/*
 * Draws a number when Space goes down on the active widget, writes it to the main menu widget and
 * its own text, then notifies the manager.
 */
#include "game/ui/w_mini_game.h"

#include "game/ui/w_main_menu.h"
#include "game/ui/widget_manager.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(wMiniGame) {
    t.Base<Widget>();
    t.Field("m_closeButton", &wMiniGame::m_closeButton);
    t.Field("m_numberText", &wMiniGame::m_numberText);
}

void wMiniGame::Awake() {
    Widget::Awake();
    if (engine::Button* b = m_closeButton.Get())
        b->onClick.AddListener([](const engine::MessageArg&) {
            // Pops whatever is on top, not this kind by name; the manager is looked up at click
            // time.
            if (WidgetManager* m = WidgetManager::Instance()) m->Pop(true);
        });
}

void wMiniGame::OnDestroy() {
    // Clears every listener on the button, including those added elsewhere.
    if (engine::Button* b = m_closeButton.Get()) b->onClick.RemoveAllListeners();
}

void wMiniGame::Update() {
    if (!IsActive() || !engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
    WidgetManager* manager = WidgetManager::Instance();
    if (!manager) return;
    // Drawn once so both texts agree: 42 gives "Your Lucky # 42".
    const std::string lucky = "Your Lucky # " + std::to_string(wMainMenu::GetRandomGeneratedNumber());
    // The cast yields null for a missing or different widget, and the menu's copy is skipped.
    if (auto* menu = dynamic_cast<wMainMenu*>(manager->GetWidget(WidgetName::MainMenu))) menu->m_text = lucky;
    if (engine::Text* shown = m_numberText.Get()) shown->text = lucky;
    manager->UpdateWidget(WidgetName::MiniGame);
}

void wMiniGame::UpdateWidget() {
    engine::Log("Mini Game UpdateWidget Get Called From Widget Manager");
}

}  // namespace Tandril::Widget
