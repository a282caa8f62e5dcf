/*
 * Exposes TweenData to reflection under the key a template uses.
 */
#include "game/ui/widget_tween.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(WidgetTween) {
    t.Field("TweenData", &WidgetTween::TweenData);
}

}  // namespace Tandril::Widget
