/*
 * Builds the log text for failed calls: HookLabel names the hook and its object, and
 * LogHookFailure joins a label to the exception's message.
 */
#include "platform/core/hook_guard.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_info.h"

namespace engine {

void LogHookFailure(const std::string& what, const std::exception& e) {
    Log(what + ": " + e.what());
}

std::string HookLabel(const Component& c, const char* hook) {
    return c.Type().name + "." + hook + " on " + c.gameObject()->Path();
}

}  // namespace engine
