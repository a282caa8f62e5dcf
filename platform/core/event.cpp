#include "platform/core/event.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace engine {

void Event::Invoke(const MessageArg& arg) const {
    // Copy: a handler may change the bindings (or load a scene that destroys their owner).
    auto bindings_copy = bindings;
    auto listeners_copy = listeners_;
    for (const auto& b : bindings_copy) {
        GameObject* target = b.target.Get();
        if (!target) {
            Log("event target " + b.targetPath + " is gone; " + b.handler + " not called");
            continue;
        }
        const MessageArg& pass = std::holds_alternative<std::monostate>(b.arg) ? arg : b.arg;
        bool called = false;
        for (const auto& c : target->Components()) {
            if (c->IsDestroyPending()) continue;
            if (!b.component.empty() && c->Type().name != b.component) {
                // A binding to a base class name reaches the derived component too.
                const TypeInfo* want = TypeRegistry::Find(b.component);
                if (!want || !c->Type().IsA(*want)) continue;
            }
            if (CallMethod(*c, b.handler, pass)) {
                called = true;
                if (!b.component.empty()) break;
            }
        }
        if (!called) Log("event handler " + b.handler + " not found on " + PathOf(target));
    }
    for (const auto& l : listeners_copy) l(arg);
}

}  // namespace engine
