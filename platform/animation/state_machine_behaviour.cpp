// The registry of state behaviour classes, filled by static registrars as libraries load.
#include "platform/animation/state_machine_behaviour.h"

#include <map>

namespace engine {

namespace {
// Built on the first call, so a registrar running during static initialisation of another file
// finds a live map; a plain global might not exist yet. The transparent std::less<> lets lookups
// take a string_view without building a string.
std::map<std::string, StateBehaviourRegistry::Factory, std::less<>>& Classes() {
    static std::map<std::string, StateBehaviourRegistry::Factory, std::less<>> classes;
    return classes;
}
}  // namespace

void StateBehaviourRegistry::Register(const std::string& name, Factory factory) {
    // Registering a name twice keeps the later factory.
    Classes()[name] = std::move(factory);
}

bool StateBehaviourRegistry::Has(std::string_view name) {
    return Classes().find(name) != Classes().end();
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second();
}

std::vector<std::string> StateBehaviourRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : Classes()) out.push_back(name);
    return out;
}

}  // namespace engine
