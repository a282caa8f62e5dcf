// Events with bindings set in data (a target object, a component class, an operation) and
// listeners added by code. Buttons' onClick and toggles' onValueChanged are events.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/message.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;

struct EventBinding {
    Handle<GameObject> target;
    std::string component;  // class name; empty: every component of the target that has it
    std::string handler;
    MessageArg arg;          // none: the event's own argument is passed on
    std::string targetPath;  // as written in the data, for the dump when the target is gone
};

class Event {
public:
    std::vector<EventBinding> bindings;

    void AddListener(std::function<void(const MessageArg&)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Calls each binding and then each listener. A binding whose target is gone or lacks the
    // handler logs one line and the others still run.
    void Invoke(const MessageArg& arg = {}) const;
    size_t ListenerCount() const { return listeners_.size(); }

private:
    std::vector<std::function<void(const MessageArg&)>> listeners_;
};

}  // namespace engine
