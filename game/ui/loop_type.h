// How a looping actor repeats: there and back, or from the start again.
#pragma once
#include "platform/core/reflect.h"

namespace Tandril::Actor {
enum class LoopType : int { PingPong = 0, StartOver = 1 };
}  // namespace Tandril::Actor

SAURHUNT_ENUM(Tandril::Actor::LoopType, {"PingPong", Tandril::Actor::LoopType::PingPong},
              {"StartOver", Tandril::Actor::LoopType::StartOver})
