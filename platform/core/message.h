// The optional argument of a message sent by name, a delayed call or an event binding.
#pragma once
#include <string>
#include <variant>

#include "platform/core/math.h"

namespace engine {

using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Vector3>;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

}  // namespace engine
