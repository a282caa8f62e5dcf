// Frame-loop cost per component (idle hooks, one running sequence each) and the cost of
// building a 1000-object scene.
#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

// Overrides Update so the loop really calls it, but does nothing in it.
class IdleComponent : public engine::Component {
    SAURHUNT_COMPONENT(IdleComponent)
public:
    // Reflected under the same name, so scene JSON can set it: the scene-load benchmark gives it
    // the group's number. Update leaves it alone.
    int ticks = 0;
    void Update() override {}
};

// Each one runs a sequence that waits a frame, forever.
class SequencedComponent : public engine::Component {
    SAURHUNT_COMPONENT(SequencedComponent)
public:
    int ticks = 0;
    void Start() override { StartCoroutine(Loop()); }
    // Counts one tick per pass, then gives up control until the next frame. The co_await is what
    // lets the endless loop hand control back at all.
    engine::Sequence Loop() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
};

}  // namespace

SAURHUNT_REFLECT(IdleComponent) {
    t.Field("ticks", &IdleComponent::ticks);
}
SAURHUNT_REFLECT(SequencedComponent) {
    t.Field("ticks", &SequencedComponent::ticks);
}

namespace {

// Spreads n components over objects of up to ten. The `i + k < n` test cuts the last object short
// when n isn't a multiple of ten: 25 gives objects with 10, 10 and 5.
template <class C>
void FrameLoop(benchmark::State& state) {
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    // Ten components an object, like a busy scene.
    for (int i = 0; i < n; i += 10) {
        engine::GameObject* go = engine::GameObject::Create("o");
        for (int k = 0; k < 10 && i + k < n; ++k) go->AddComponent<C>();
    }
    // Kept out of the timed loop, so the one-off cost of starting components and their sequences
    // isn't counted as frame cost.
    world.Step(1.0f / 60);  // starts
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    // A rate turned upside down is time per component, in seconds: 100 frames of 1000 components
    // in 1 ms give 1e-3 / 1e5 = 1e-8, or 10 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameIdleComponents(benchmark::State& s) {
    FrameLoop<IdleComponent>(s);
}
void BM_FrameOneSequenceEach(benchmark::State& s) {
    FrameLoop<SequencedComponent>(s);
}
// With ten components an object, these sizes make 1, 100 and 10000 objects.
BENCHMARK(BM_FrameIdleComponents)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOneSequenceEach)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad1000Objects(benchmark::State& state) {
    // 100 groups of one root and nine children make the 1000 objects that the counter below states
    // as a constant, so change them together. The Json value is built before timing starts, which
    // leaves only the loading in the measurement.
    engine::Json scene = {{"objects", engine::Json::array()}};
    for (int i = 0; i < 100; ++i) {
        engine::Json root = {{"name", "group" + std::to_string(i)},
                             {"position", {i, 0, 0}},
                             {"children", engine::Json::array()}};
        root["components"] = engine::Json::array({{{"type", "IdleComponent"}, {"ticks", i}}});
        for (int k = 0; k < 9; ++k)
            root["children"].push_back({{"name", "child" + std::to_string(k)},
                                        {"rotation", {0, k * 10, 0}},
                                        {"components", engine::Json::array({{{"type", "IdleComponent"}}})}});
        scene["objects"].push_back(root);
    }
    engine::World world;
    for (auto _ : state) world.LoadSceneFromJson("Bench", scene);
    state.counters["objects"] = 1000;
}
BENCHMARK(BM_SceneLoad1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
