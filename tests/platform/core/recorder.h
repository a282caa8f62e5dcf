// A component that writes every hook it receives into a shared journal, for lifecycle tests.
#pragma once
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace coretest {

// A static local of an inline function is one object for the whole program, so all test sources
// share it. It outlives each test, so a test that compares its contents clears it first.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Component {
    SAURHUNT_COMPONENT(Recorder)
public:
    std::string label = "r";
    int updates = 0;
    engine::Handle<engine::GameObject> other;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Writes nothing to the journal itself; a test that wants an entry per frame supplies
    // onUpdate.
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    void PingWith(int v) { Note("Ping" + std::to_string(v)); }

    std::function<void(Recorder&)> onUpdate;

private:
    // The label is read at the time of the call, so "r" with hook "Ping" gives "r.Ping", and
    // PingWith(3) gives "r.Ping3".
    void Note(const std::string& hook) { Journal().push_back(label + "." + hook); }
};

}  // namespace coretest
