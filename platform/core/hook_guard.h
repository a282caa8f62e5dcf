// The one policy for game code the engine calls (hooks, sequences, state behaviours,
// actions): a call that throws is logged in one line saying what it was and where, and the
// frame goes on; a DataError (a broken data file) is rethrown and stops the run.
#pragma once
#include <exception>
#include <string>

#include "platform/core/load_context.h"

namespace engine {

class Component;

// Logs "<what>: <message>" for a failed call.
void LogHookFailure(const std::string& what, const std::exception& e);
// "Class.Hook on /Path/To/Object"
std::string HookLabel(const Component& c, const char* hook);

// Runs `fn` under the policy; `describe()` names the call, and is only built on failure.
template <class Fn, class Describe>
void RunGuarded(Fn&& fn, Describe&& describe) {
    try {
        fn();
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        LogHookFailure(describe(), e);
    }
}

// A component's hook, logged as "Class.Hook on /Path: message".
template <class Fn>
void GuardHook(const Component& c, const char* hook, Fn&& fn) {
    RunGuarded(fn, [&] { return HookLabel(c, hook); });
}

// A failure caught elsewhere (a sequence's frame keeps it), under the same policy.
template <class Describe>
void ReportGuarded(std::exception_ptr error, Describe&& describe) {
    RunGuarded([&] { std::rethrow_exception(error); }, describe);
}

}  // namespace engine
