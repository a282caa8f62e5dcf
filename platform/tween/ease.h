// Ease curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of
// the way its value has gone. Overshooting curves (Back, Elastic) leave 0..1 on the way.
#pragma once
#include "platform/core/reflect.h"

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased share of the way at progress `t` (kept within 0..1 first).
float Evaluate(Ease ease, float t);

}  // namespace engine

// Written in data by name: "linear", "easeOutBounce", ....
SAURHUNT_ENUM(engine::Ease, {"linear", engine::Ease::Linear}, {"easeInQuad", engine::Ease::InQuad},
              {"easeOutQuad", engine::Ease::OutQuad}, {"easeInOutQuad", engine::Ease::InOutQuad},
              {"easeInCubic", engine::Ease::InCubic}, {"easeOutCubic", engine::Ease::OutCubic},
              {"easeInOutCubic", engine::Ease::InOutCubic}, {"easeInQuart", engine::Ease::InQuart},
              {"easeOutQuart", engine::Ease::OutQuart}, {"easeInOutQuart", engine::Ease::InOutQuart},
              {"easeInQuint", engine::Ease::InQuint}, {"easeOutQuint", engine::Ease::OutQuint},
              {"easeInOutQuint", engine::Ease::InOutQuint}, {"easeInSine", engine::Ease::InSine},
              {"easeOutSine", engine::Ease::OutSine}, {"easeInOutSine", engine::Ease::InOutSine},
              {"easeInExpo", engine::Ease::InExpo}, {"easeOutExpo", engine::Ease::OutExpo},
              {"easeInOutExpo", engine::Ease::InOutExpo}, {"easeInCirc", engine::Ease::InCirc},
              {"easeOutCirc", engine::Ease::OutCirc}, {"easeInOutCirc", engine::Ease::InOutCirc},
              {"easeInBack", engine::Ease::InBack}, {"easeOutBack", engine::Ease::OutBack},
              {"easeInOutBack", engine::Ease::InOutBack}, {"easeInElastic", engine::Ease::InElastic},
              {"easeOutElastic", engine::Ease::OutElastic}, {"easeInOutElastic", engine::Ease::InOutElastic},
              {"easeInBounce", engine::Ease::InBounce}, {"easeOutBounce", engine::Ease::OutBounce},
              {"easeInOutBounce", engine::Ease::InOutBounce})
