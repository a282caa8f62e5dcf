// What an actor tweens.
#pragma once
#include "platform/core/reflect.h"

namespace Tandril::Actor {
// Selects the tween that an actor's perform calls build. The values are written out, so reordering
// the names leaves each number unchanged.
enum class ActingType : int { Scale = 0, Rotation = 1, Position = 2, Color = 3 };
}  // namespace Tandril::Actor

SAURHUNT_ENUM(Tandril::Actor::ActingType, {"Scale", Tandril::Actor::ActingType::Scale},
              {"Rotation", Tandril::Actor::ActingType::Rotation},
              {"Position", Tandril::Actor::ActingType::Position},
              {"Color", Tandril::Actor::ActingType::Color})
