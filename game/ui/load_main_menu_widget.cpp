/*
 * Asks the widget manager for the main menu when the component starts. If there is no manager, the
 * object's path goes to the log instead.
 */
#include "game/ui/load_main_menu_widget.h"

#include "game/ui/widget_manager.h"
#include "platform/core/log.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(LoadMainMenuWidget) {}

void LoadMainMenuWidget::Start() {
    if (WidgetManager* manager = WidgetManager::Instance())
        manager->Push(WidgetName::MainMenu, true, false, false, false);
    else
        engine::Log(gameObject()->Path() +
                    ": no WidgetManager in the scene; the main menu widget is not shown");
}

}  // namespace Tandril::Widget
