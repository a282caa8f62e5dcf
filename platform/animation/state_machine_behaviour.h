// State machine behaviours: code run by an Animator when a state is entered or left.
//
// A controller state lists behaviour classes by name; each Animator makes its own instance
// of each class for each state that lists it, so a behaviour may keep per-animator data.
//
// When they run (inside the frame's Animate phase, before LateUpdate):
//   OnStateEnter  when the state becomes the destination of a transition (at the start of
//                 the cross-fade, the moment it becomes "next"), or becomes current at once
//                 (a zero-length transition, Play, or the default state on the first frame);
//   OnStateExit   when the state stops being current (its outgoing transition completes).
//
// Register a class in its .cpp, at namespace scope:
//   class PlayerOnState : public engine::StateMachineBehaviour { ... };
//   SAURHUNT_STATE_BEHAVIOUR(PlayerOnState)
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

namespace StateBehaviourRegistry {
using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
// `name` is the class name without namespaces.
void Register(const std::string& name, Factory factory);
bool Has(std::string_view name);
// Null when no class has that name.
std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
std::vector<std::string> Names();
}  // namespace StateBehaviourRegistry

template <class T>
struct StateBehaviourRegistrar {
    explicit StateBehaviourRegistrar(const char* qualifiedName) {
        std::string n = qualifiedName;
        auto pos = n.rfind("::");
        StateBehaviourRegistry::Register(pos == std::string::npos ? n : n.substr(pos + 2),
                                         [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
    }
};

}  // namespace engine

#define SAURHUNT_STATE_BEHAVIOUR_CONCAT_(a, b) a##b
#define SAURHUNT_STATE_BEHAVIOUR_CONCAT(a, b) SAURHUNT_STATE_BEHAVIOUR_CONCAT_(a, b)
// In the class's .cpp, at namespace scope, after the class is complete.
#define SAURHUNT_STATE_BEHAVIOUR(T)                                                       \
    static const ::engine::StateBehaviourRegistrar<T> SAURHUNT_STATE_BEHAVIOUR_CONCAT( \
        saurhunt_state_behaviour_, __COUNTER__)(#T);
