// One animator's frame on a 30-bone skeleton: advancing the state machine and writing the
// pose, with one clip playing and while two clips cross-fade. Clips key every bone's
// rotation with eight keys and the root's position, about what a dinosaur's clips hold.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

using namespace engine;

constexpr int kBones = 30;
constexpr int kKeys = 8;

// Bone paths of a chain-and-branches skeleton: five chains of six bones under "root".
std::string BonePath(int i) {
    std::string path = "root";
    int chain = i / 6;
    for (int depth = 0; depth <= i % 6; ++depth)
        path += "/b" + std::to_string(chain) + "_" + std::to_string(depth);
    return path;
}

std::shared_ptr<AnimationClip> MakeClip(float amplitude) {
    Json bones = Json::object();
    for (int i = 0; i < kBones; ++i) {
        Json keys = Json::array();
        for (int k = 0; k < kKeys; ++k) {
            float t = static_cast<float>(k) / (kKeys - 1);
            keys.push_back({t, {amplitude * t, 3.0f * i * t, -amplitude * t}});
        }
        bones[BonePath(i)] = {{"rotation", keys}};
    }
    bones["root"] = {{"position", {{0, {0, 0, 0}}, {0.5, {0, 0.2, 0}}, {1, {0, 0, 0}}}}};
    return AnimationClip::FromJson({{"length", 1.0}, {"bones", bones}}, "bench.clip.json");
}

// Two looping states; "Fade" true starts a cross-fade so long it never ends.
std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>();
    c->path = "bench.controller.json";
    AnimatorControllerParameter fade;
    fade.name = "Fade";
    fade.type = AnimatorControllerParameterType::Bool;
    c->parameters.push_back(fade);
    for (const char* name : {"Bench|Walk", "Bench|Run"}) {
        AnimatorState s;
        s.name = name;
        s.clip = MakeClip(c->states.empty() ? 20.0f : 35.0f);
        c->states.push_back(s);
    }
    AnimatorStateTransition t;
    t.from = 0;
    t.to = 1;
    t.duration = 1e9f;
    t.conditions.push_back({AnimatorConditionMode::True, 0, 0});
    c->transitions.push_back(t);
    return c;
}

struct Skeleton {
    World world;
    Animator* animator = nullptr;

    Skeleton() {
        SetLogToStderr(false);
        GameObject* dino = GameObject::Create("Dino");
        for (int i = 0; i < kBones; ++i) {
            Transform* at = dino->transform();
            std::string path = BonePath(i);
            size_t start = 0;
            while (start < path.size()) {
                size_t slash = path.find('/', start);
                std::string part =
                    path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                Transform* next = at->Find(part);
                if (!next) {
                    next = GameObject::Create(part)->transform();
                    next->SetParent(at, false);
                }
                at = next;
                start = slash == std::string::npos ? path.size() : slash + 1;
            }
        }
        animator = dino->AddComponent<Animator>();
        animator->controller = MakeController();
        animator->Advance(1.0f / 60);  // binds the bones
    }
};

void BM_AnimatorAdvanceOneClip(benchmark::State& state) {
    Skeleton s;
    for (auto _ : state) s.animator->Advance(1.0f / 60);
    state.counters["bones"] = kBones + 1;
}
BENCHMARK(BM_AnimatorAdvanceOneClip);

void BM_AnimatorAdvanceCrossFade(benchmark::State& state) {
    Skeleton s;
    s.animator->SetBool("Fade", true);
    s.animator->Advance(1.0f / 60);
    if (!s.animator->IsInTransition(0)) state.SkipWithError("no cross-fade");
    for (auto _ : state) s.animator->Advance(1.0f / 60);
}
BENCHMARK(BM_AnimatorAdvanceCrossFade);

// The whole frame as the game runs it, with the game code's parameter writes.
void BM_WorldFrameOneAnimator(benchmark::State& state) {
    Skeleton s;
    for (auto _ : state) {
        s.animator->SetInteger("State", 1);  // missing: logged once, then ignored
        s.animator->SetBool("Fade", false);
        s.world.Step(1.0f / 60);
    }
}
BENCHMARK(BM_WorldFrameOneAnimator);

}  // namespace
