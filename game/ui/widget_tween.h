// WidgetTween: the enter and exit tweens of the widget on the same object, set in its template.
#pragma once
#include "game/ui/tweens.h"
#include "platform/core/world.h"

namespace Tandril::Widget {

class WidgetTween : public engine::Component {
    SAURHUNT_COMPONENT(WidgetTween)
public:
    Tweens TweenData;
};

}  // namespace Tandril::Widget
