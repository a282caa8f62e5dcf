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
// A class is known by its name once registered: the game lists its own in
// RegisterGameTypes() (engine::RegisterStateBehaviour<PlayerOnState>("PlayerOnState"));
// engine and test code write SAURHUNT_STATE_BEHAVIOUR(Class) in the class's .cpp.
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
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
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

// Makes a behaviour class known under `name` (the name controllers list in their states).
// The game's behaviours are listed in RegisterGameTypes() (game/game_types.cpp).
template <class T>
void RegisterStateBehaviour(const char* name) {
    StateBehaviourRegistrar<T> registrar(name);
}

}  // namespace engine

#define SAURHUNT_STATE_BEHAVIOUR_CONCAT_(a, b) a##b
#define SAURHUNT_STATE_BEHAVIOUR_CONCAT(a, b) SAURHUNT_STATE_BEHAVIOUR_CONCAT_(a, b)
// Engine and test behaviours register themselves with this line in their .cpp, at namespace
// scope, after the class is complete. The game's own (SAURHUNT_EXPLICIT_REGISTRATION) are
// registered by the game's list instead, so there the line registers nothing.
#ifdef SAURHUNT_EXPLICIT_REGISTRATION
#define SAURHUNT_STATE_BEHAVIOUR(T)
#else
#define SAURHUNT_STATE_BEHAVIOUR(T)                                                    \
    static const ::engine::StateBehaviourRegistrar<T> SAURHUNT_STATE_BEHAVIOUR_CONCAT( \
        saurhunt_state_behaviour_, __COUNTER__)(#T);
#endif
