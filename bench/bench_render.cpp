// Frames drawn offscreen at 1280 x 720 on whatever GL the machine has (llvmpipe here).
//
//   BM_RenderFiftyThousandTriangles  the RenderCheck scene thickened with trees to about 50k
//                                    triangles in view, with a full HUD (bars, clock, texts,
//                                    ten buttons with labels)
//   BM_RenderGamePlay                the gameplay scene as it loads
//
// Real time per iteration is a whole frame, the rasteriser's threads included;
// CPU time is the game thread's share (building the frame and handing it to GL). Counters
// give the frame rate and what one frame drew.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/render/offscreen_context.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

render_test::OffscreenContext& Context(std::string& error) {
    static render_test::OffscreenContext context;
    static std::string openError;
    static bool tried = false;
    if (!tried) {
        tried = true;
        context.Open(kWidth, kHeight, openError);
    }
    error = openError;
    return context;
}

// A grove of low-poly trees spread over the view in front of the camera.
void AddTrees(int count) {
    auto bark = LoadAssetCached<Material>("materials/Bark.json");
    auto pine = LoadAssetCached<Material>("materials/ForestLeaves.json");
    auto palm = LoadAssetCached<Material>("materials/JungleLeaves.json");
    for (int i = 0; i < count; ++i) {
        float row = static_cast<float>(i / 40), column = static_cast<float>(i % 40);
        float x = (column - 20) * (3.0f + row * 0.35f), z = 12 + row * 6;
        auto* tree = GameObject::Create("Tree" + std::to_string(i));
        tree->transform()->SetPosition(Vector3(x, 4.5f, z));
        auto* trunk = tree->AddComponent<MeshRenderer>();
        trunk->mesh = PrimitiveType::Cylinder;
        trunk->radius = 0.3f;
        trunk->height = 3;
        trunk->segments = 6;
        trunk->center = {0, 1.5f, 0};
        trunk->SetSharedMaterial(bark);
        auto* crownObject = GameObject::Create("Crown");
        crownObject->transform()->SetParent(tree->transform(), false);
        auto* crown = crownObject->AddComponent<MeshRenderer>();
        bool jungle = i % 2 == 1;
        crown->mesh = jungle ? PrimitiveType::Sphere : PrimitiveType::Cone;
        crown->radius = 1.8f;
        crown->height = 4.5f;
        crown->segments = jungle ? 10 : 12;
        crown->center = {0, 4.8f, 0};
        crown->SetSharedMaterial(jungle ? palm : pine);
    }
}

// The rest of a gameplay HUD: ten buttons with labels and a few more texts.
void AddHud() {
    GameObject* canvas = GameObject::Find("/Canvas");
    for (int i = 0; i < 10; ++i) {
        auto* button = GameObject::Create("Button" + std::to_string(i));
        button->transform()->SetParent(canvas->transform(), false);
        auto* rt = button->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {24.0f + 110.0f * static_cast<float>(i % 5),
                                24.0f + 70.0f * static_cast<float>(i / 5)};
        rt->sizeDelta = {100, 60};
        button->AddComponent<Image>()->color = {0.2f, 0.3f, 0.5f, 0.8f};
        button->AddComponent<Button>();
        auto* label = GameObject::Create("Label");
        label->transform()->SetParent(button->transform(), false);
        label->AddComponent<RectTransform>()->Stretch();
        auto* text = label->AddComponent<Text>();
        text->text = "Button " + std::to_string(i);
        text->fontSize = 18;
        text->alignment = TextAnchor::MiddleCenter;
    }
    for (int i = 0; i < 4; ++i) {
        auto* line = GameObject::Create("Info" + std::to_string(i));
        line->transform()->SetParent(canvas->transform(), false);
        auto* rt = line->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {1, 0.5f};
        rt->pivot = {1, 0.5f};
        rt->anchoredPosition = {-24, 40.0f * static_cast<float>(i)};
        rt->sizeDelta = {300, 36};
        auto* text = line->AddComponent<Text>();
        text->text = "Coins 2000  Level " + std::to_string(i + 1);
        text->fontSize = 22;
        text->alignment = TextAnchor::MiddleRight;
    }
}

void RunFrames(benchmark::State& state, World& world, RenderSystem& render) {
    world.Step(1.0f / 60);  // uploads meshes, bakes fonts
    render.Finish();
    for (auto _ : state) {
        world.Step(1.0f / 60);
        render.Finish();
    }
    const auto& f = render.lastFrame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = f.triangles;
    state.counters["drawCalls"] = f.drawCalls;
    state.counters["uiQuads"] = f.uiQuads;
}

bool SetUpRenderer(benchmark::State& state, World& world, RenderSystem*& render) {
    std::string error;
    if (!Context(error).isOpen()) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return false;
    }
    render = &world.GetSystem<RenderSystem>();
    if (!render->InitGL(error)) {
        state.SkipWithError(("renderer: " + error).c_str());
        return false;
    }
    render->SetViewport(kWidth, kHeight);
    return true;
}

void BM_RenderFiftyThousandTriangles(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    RenderSystem* render = nullptr;
    if (!SetUpRenderer(state, world, render)) return;
    world.LoadSceneNow("RenderCheck");
    AddTrees(static_cast<int>(state.range(0)));
    AddHud();
    RunFrames(state, world, *render);
}
BENCHMARK(BM_RenderFiftyThousandTriangles)->Arg(700)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderGamePlay(benchmark::State& state) {
    SetLogToStderr(false);
    if (!Assets::Exists("scenes/GamePlay.json")) {
        state.SkipWithError("no scenes/GamePlay.json yet");
        return;
    }
    World world;
    RenderSystem* render = nullptr;
    if (!SetUpRenderer(state, world, render)) return;
    try {
        world.LoadSceneNow("GamePlay");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    RunFrames(state, world, *render);
}
BENCHMARK(BM_RenderGamePlay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
