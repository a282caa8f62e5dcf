// Vec3Tween: one enter tween of a widget: from where, to where, how long.
#pragma once
#include "platform/core/math.h"
#include "platform/core/record.h"

namespace Tandril::Widget {

struct Vec3Tween {
    float Time = 0;
    engine::Vector3 To{0, 0, 0};
    engine::Vector3 From{0, 0, 0};
    SAURHUNT_RECORD(Vec3Tween)
};

}  // namespace Tandril::Widget
