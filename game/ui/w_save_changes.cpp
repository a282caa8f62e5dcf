/*
 * Gives the yes and no buttons the same handler, which pops SaveSetting by kind, and clears both
 * on destruction.
 */
#include "game/ui/w_save_changes.h"

#include "game/ui/widget_manager.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(wSaveChanges) {
    t.Base<Widget>();
    t.Field("m_yesButton", &wSaveChanges::m_yesButton);
    t.Field("m_noButton", &wSaveChanges::m_noButton);
}

void wSaveChanges::Awake() {
    Widget::Awake();
    // The handles are resolved just for this loop; a missing button arrives as null and is
    // skipped.
    for (engine::Button* b : {m_yesButton.Get(), m_noButton.Get()})
        if (b)
            b->onClick.AddListener([](const engine::MessageArg&) {
                if (WidgetManager* m = WidgetManager::Instance()) m->Pop(WidgetName::SaveSetting, false);
            });
}

void wSaveChanges::OnDestroy() {
    for (engine::Button* b : {m_yesButton.Get(), m_noButton.Get()})
        if (b) b->onClick.RemoveAllListeners();
}

}  // namespace Tandril::Widget
