// Widget: the base of every pop-up widget of the widget stack. Show and Hide play the
// widget's enter and exit tweens (from a WidgetTween on the same object) and switch its
// canvas group's interactivity.
#pragma once
#include "game/ui/i_widget.h"
#include "platform/core/event.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"

namespace Tandril::Widget {

using WidgetEvent = engine::Event;

class Widget : public engine::Component, public IWidget {
    SAURHUNT_COMPONENT(Widget)
public:
    WidgetName m_id = WidgetName::MainMenu;
    bool m_isActive = false;
    bool m_isPool = false;
    WidgetEvent OnShow;
    WidgetEvent OnHide;

    void Awake() override;

    WidgetName Id() const final { return m_id; }
    void SetId(WidgetName id) final { m_id = id; }
    bool IsActive() const final { return m_isActive; }
    void SetIsActive(bool active) final { m_isActive = active; }
    bool IsPoolOnLoad() const final { return m_isPool; }
    void SetIsPoolOnLoad(bool pool) final { m_isPool = pool; }
    Tweens* GetTweens() final;
    void SetTweens(const Tweens& tweens) final;
    engine::CanvasGroup* CanvasGroup();

    void Init() override {}
    void Show(bool IsPlayTween) final;
    void Hide(bool IsPlayTween) final;
    void UpdateWidget() override {}
    void DestroyWidget() override;

    // Clicks reach the widget or not; a widget without a canvas group says so and stays as is.
    void SetInteractive(bool interactive);

private:
    Tweens* m_tween = nullptr;
    engine::Handle<engine::CanvasGroup> m_canvasGroup;
    void EnterTweens(Tweens& t);
    void ExitTweens(Tweens& t);
};

}  // namespace Tandril::Widget
