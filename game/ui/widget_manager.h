// WidgetManager: the stack of pop-up widgets over the canvas tagged "Parent", one for the
// whole run. Push shows a widget on top (made from its template in the widget database, or
// a pooled instance again) and decides what happens to the one below; Pop hides the top one
// with its exit tweens and keeps it (pooled) or destroys it once they end.
//
// The manager outlives scenes but its canvas and widgets do not: when a later scene is
// entered the dead canvas and widgets are dropped and the scene's own canvas tagged
// "Parent" is taken at the next push.
#pragma once
#include <optional>
#include <vector>

#include "game/ui/w_singleton.h"
#include "game/ui/widget.h"
#include "game/ui/widget_database.h"

namespace Tandril::Widget {

class WidgetManager : public wSingleton<WidgetManager> {
    SAURHUNT_COMPONENT(WidgetManager)
public:
    engine::Handle<engine::GameObject> m_parent;
    // Element 0 is the top.
    std::vector<engine::Handle<Widget>> m_stack;
    std::vector<engine::Handle<Widget>> m_pooledWidgets;
    engine::TweenHandle m_handler;

    void Awake() override;

    void Push(WidgetName id, bool isPlayHideTween, bool lastActive, bool lastInteractive, bool firstChild);
    void Pop(bool isPlayShowTween);
    void Pop(WidgetName id, bool isPlayShowTween);
    void UpdateWidget(WidgetName kind);
    Widget* GetWidget(WidgetName kind) const;
    void UnWindStack();
    // Loaded on first use; a damaged file logs one line and reads as empty.
    const WidgetDatabase& Database();

private:
    std::optional<WidgetDatabase> m_database;
    bool m_databaseBroken = false;
    Widget* GetPooledWidget(WidgetName kind) const;
    Widget* Create(WidgetName id);
    // The canvas the widgets go under: the one found at creation, or, once a scene change
    // destroyed it, the current scene's canvas tagged "Parent".
    engine::GameObject* Parent();
    void DestroyAfterExit(Widget& widget, bool throughWidget);
};

}  // namespace Tandril::Widget
