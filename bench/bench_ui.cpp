// The UI event system's hit test over a HUD-sized canvas of 200 elements, and the layout that
// makes room for larger text (twice a frame) over the shipped level's HUD and the settings
// screen.
#include <benchmark/benchmark.h>

#include "game/menus/settings_screen.h"
#include "platform/core/log.h"
#include "platform/core/object_path.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus_navigation.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"

using namespace engine;

namespace {

// 40 panels in a grid, each with an image, a button with a label, and an icon: 200 elements
// under one canvas, all ray-cast targets.
struct HudWorld {
    World world;
    HudWorld() {
        Screen::SetSize(1280, 720);
        auto* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
        for (int i = 0; i < 40; ++i) {
            auto* panel = Make("Panel" + std::to_string(i), root,
                               {-560.0f + 140.0f * (i % 8), -280.0f + 140.0f * (i / 8)}, {120, 120});
            panel->AddComponent<Image>();
            auto* button = Make("Button", panel, {0, -20}, {100, 40});
            button->AddComponent<Image>();
            button->AddComponent<Button>();
            Make("Label", button, {0, 0}, {90, 30})->AddComponent<Text>()->text = "Go";
            Make("Icon", panel, {0, 30}, {40, 40})->AddComponent<Image>();
            Make("Badge", panel, {40, 40}, {20, 20})->AddComponent<Image>();
        }
        world.Step(1.0f / 60);
    }
    static GameObject* Make(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        auto* o = GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
};

// A point over the first panel's button: the walk visits nearly every element first, since
// later siblings are on top.
void BM_RaycastBottomElement(benchmark::State& state) {
    HudWorld hud;
    EventSystem& es = EventSystem::Current();
    Vector2 point{80, 60};
    for (auto _ : state) benchmark::DoNotOptimize(es.Raycast(point));
}
BENCHMARK(BM_RaycastBottomElement);

// A point over empty space: every element is tested and none takes it.
void BM_RaycastMiss(benchmark::State& state) {
    HudWorld hud;
    EventSystem& es = EventSystem::Current();
    Vector2 point{1279, 719};
    for (auto _ : state) benchmark::DoNotOptimize(es.Raycast(point));
}
BENCHMARK(BM_RaycastMiss);

// A whole frame with the mouse held down over a button (poll, drag, hit tests, tints).
void BM_FrameWithPointerHeld(benchmark::State& state) {
    HudWorld hud;
    Input::System().SetPointer({80, 60});
    Input::System().SetMouseButton(0, true);
    hud.world.Step(1.0f / 60);
    if (!EventSystem::Current().PressedBy(PointerEventData::kMouse))
        state.SkipWithError("the press reached no button");
    for (auto _ : state) hud.world.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithPointerHeld);

// The keyboard focus's look over a navigable canvas: which of the 40 buttons are on screen
// and uncovered (a hit test at each), as every frame of a menu does it.
void BM_FocusReachableControls(benchmark::State& state) {
    HudWorld hud;
    GameObject::Find("/Canvas")->GetComponent<Canvas>()->navigation = true;
    EventSystem& es = EventSystem::Current();
    if (ReachableControls(es, true).size() != 40) state.SkipWithError("not every button is reachable");
    for (auto _ : state) benchmark::DoNotOptimize(ReachableControls(es, true));
}
BENCHMARK(BM_FocusReachableControls);

// A whole frame of a navigable canvas, Tab going down and up in turn (a step every other frame).
void BM_FrameWithFocusMoving(benchmark::State& state) {
    HudWorld hud;
    GameObject::Find("/Canvas")->GetComponent<Canvas>()->navigation = true;
    InputSystem& in = Input::System();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        in.SetKey(KeyCode::Tab, down);
        hud.world.Step(1.0f / 60);
    }
    if (!EventSystem::Current().Focused()) state.SkipWithError("nothing took the focus");
}
BENCHMARK(BM_FrameWithFocusMoving);

// A whole frame of a navigable canvas while no focus key is pressed: only the focused button
// (and any focusFirst one) is tested for cover.
void BM_FrameWithFocusResting(benchmark::State& state) {
    HudWorld hud;
    GameObject::Find("/Canvas")->GetComponent<Canvas>()->navigation = true;
    hud.world.Step(1.0f / 60);
    if (!EventSystem::Current().Focused()) state.SkipWithError("nothing took the focus");
    for (auto _ : state) hud.world.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWithFocusResting);

// One pass of the text room over every root canvas of a shipped screen, at the text size in
// percent given as the argument; `open` brings the screen up after the scene loads.
void TextRoom(benchmark::State& state, const char* scene, void (*open)()) {
    SetLogToStderr(false);
    render_detail::InstallTextMeasure();
    World world;
    try {
        world.LoadSceneNow(scene);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 30);
    if (open) open();
    world.Step(1.0f / 30);
    Text::sizeScale = static_cast<float>(state.range(0)) / 100.0f;
    const std::vector<Canvas*> canvases = EventSystem::Current().CanvasesInDrawOrder();
    for (auto _ : state) text_fit::LayOut(canvases);
    Text::sizeScale = 1;
    text_fit::SetMeasure(nullptr);
}

void BM_TextRoomLevelHud(benchmark::State& state) {
    TextRoom(state, "GamePlay", nullptr);
}
BENCHMARK(BM_TextRoomLevelHud)->Arg(100)->Arg(200);

void BM_TextRoomSettingsScreen(benchmark::State& state) {
    TextRoom(state, "MainMenu", [] {
        GameObject* root = GameObject::Find("/MenuCanvas");
        if (GameObject* screen = root ? WalkPath(root, "GameSettings") : nullptr)
            screen->GetComponent<SettingsScreen>()->Open();
    });
}
BENCHMARK(BM_TextRoomSettingsScreen)->Arg(100)->Arg(200);

}  // namespace
