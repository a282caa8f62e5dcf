/*
 * Registers a widget's tween description: three enter tweens, three exit targets and the switches
 * that choose which take part. These are all marked Required; TweenType is not, and m_handler is
 * left out as run-time state.
 */
#include "game/ui/tweens.h"

namespace Tandril::Widget {

SAURHUNT_RECORD_FIELDS(Tweens) {
    t.Field("sPosition", &Tweens::sPosition).Required();
    t.Field("sRotation", &Tweens::sRotation).Required();
    t.Field("sScale", &Tweens::sScale).Required();
    t.Field("ePosition", &Tweens::ePosition).Required();
    t.Field("eRotation", &Tweens::eRotation).Required();
    t.Field("eScale", &Tweens::eScale).Required();
    t.Field("IsPosition", &Tweens::IsPosition).Required();
    t.Field("IsScale", &Tweens::IsScale).Required();
    t.Field("IsRotation", &Tweens::IsRotation).Required();
    t.Field("TweenType", &Tweens::TweenType);
}

}  // namespace Tandril::Widget
