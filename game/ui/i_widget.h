// IWidget: what the widget stack asks of a widget.
#pragma once
#include "game/ui/tweens.h"
#include "game/ui/widget_name.h"

namespace Tandril::Widget {

class IWidget {
public:
    virtual ~IWidget() = default;
    virtual WidgetName Id() const = 0;
    virtual void SetId(WidgetName id) = 0;
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool active) = 0;
    virtual bool IsPoolOnLoad() const = 0;
    virtual void SetIsPoolOnLoad(bool pool) = 0;
    // None when the widget has no tween description.
    virtual Tweens* GetTweens() = 0;
    virtual void SetTweens(const Tweens& tweens) = 0;
    virtual void Init() = 0;
    virtual void Show(bool IsPlayTween) = 0;
    virtual void Hide(bool IsPlayTween) = 0;
    virtual void UpdateWidget() = 0;
    virtual void DestroyWidget() = 0;
};

}  // namespace Tandril::Widget
