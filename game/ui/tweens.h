// Tweens: how a widget comes and goes. Enter tweens run from their From to their To; exit
// tweens run from where the widget is to the e* targets over the enter tweens' times.
// Positions are fractions of the screen width and height in x and y, z absolute; rotations
// Euler degrees; scales local.
#pragma once
#include "game/ui/vec3_tween.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace Tandril::Widget {

struct Tweens {
    Vec3Tween sPosition;
    Vec3Tween sRotation;
    Vec3Tween sScale;
    engine::Vector3 ePosition{0, 0, 0};
    engine::Vector3 eRotation{0, 0, 0};
    engine::Vector3 eScale{0, 0, 0};
    bool IsPosition = false;
    bool IsScale = false;
    bool IsRotation = false;
    engine::Ease TweenType = engine::Ease::OutBounce;
    // The last exit tween started; not data.
    engine::TweenHandle m_handler;
    SAURHUNT_RECORD(Tweens)
};

}  // namespace Tandril::Widget
