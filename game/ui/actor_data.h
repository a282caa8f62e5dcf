// ActorData: an actor's settings, a record set in the scene.
//
// From and To are 4-vectors written [x, y, z, w]: a scale or Euler angles in x, y, z (for a
// start-over rotation From.z is the turns per cycle), a position as fractions of the screen
// width and height in x and y with z absolute, or a colour's red, green, blue and alpha.
#pragma once
#include "game/ui/loop_type.h"
#include "platform/core/math.h"
#include "platform/core/record.h"
#include "platform/tween/ease.h"

namespace Tandril::Actor {

struct ActorData {
    bool IsActive = false;
    bool IsActing = false;
    float Time = 0;
    float DelayTime = 0;
    int TweenCount = 0;
    bool IsAutoPlay = false;
    bool IsLoop = false;
    bool IsOnce = false;
    engine::Ease TweenType = engine::Ease::Linear;
    ::Tandril::Actor::LoopType LoopType = ::Tandril::Actor::LoopType::PingPong;
    // x, y, z, w held as r, g, b, a.
    engine::Color From{0, 0, 0, 0};
    engine::Color To{0, 0, 0, 0};
    SAURHUNT_RECORD(ActorData)
};

}  // namespace Tandril::Actor
