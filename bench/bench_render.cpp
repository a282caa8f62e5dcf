// Frames drawn offscreen at 1280 x 720 on whatever GL the machine has (llvmpipe here).
//
//   BM_RenderFiftyThousandTriangles  the RenderCheck scene thickened with trees to about 50k
//                                    triangles in view, with a full HUD (bars, clock, texts,
//                                    ten buttons with labels)
//   BM_RenderGamePlay                the gameplay scene as it loads
//   BM_RenderPopulatedLevel/Q        the gameplay scene with a forest of instanced scenery
//                                    over the whole map (about 4000 copies, with the shipped
//                                    forest's lighter versions for the distance), 30 small and 10
//                                    big skinned creatures posed every frame in front of the
//                                    player, at quality Q (0 Low, 1 Medium, 2 High)
//
// Real time per iteration is a whole frame, the rasteriser's threads included;
// CPU time is the game thread's share (building the frame and handing it to GL). Counters
// give the frame rate and what one frame drew, the bytes held by GL after it (meshes,
// textures, all kinds: a software rasteriser keeps them in system memory) and the process's
// resident size (what the benchmarks run so far hold too, so run one filtered for its own).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/render/instanced_mesh_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/render/offscreen_context.h"

namespace {

using namespace engine;

// Used both to open the offscreen context and to set the renderer's viewport, so the two sizes
// agree.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Opens the one context that all benchmarks here share, on the first call only. A failure is kept
// in openError and handed out again on later calls instead of being retried, so each benchmark can
// report why it was skipped. Callers must check isOpen() before using the context.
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
    // Loaded once and shared by all the trees, so the tree count adds geometry but no further
    // materials.
    auto bark = LoadAssetCached<Material>("materials/Bark.json");
    auto pine = LoadAssetCached<Material>("materials/ForestLeaves.json");
    auto palm = LoadAssetCached<Material>("materials/JungleLeaves.json");
    for (int i = 0; i < count; ++i) {
        // Rows hold 40 trees. 700 trees fill rows 0 to 16 and put the last 20 in row 17. The gap
        // between trees grows from 3 units in row 0 to 8.95 in row 17, so the grove widens with
        // distance, while z runs from 12 to 114.
        float row = static_cast<float>(i / 40), column = static_cast<float>(i % 40);
        float x = (column - 20) * (3.0f + row * 0.35f), z = 12 + row * 6;
        auto* tree = GameObject::Create("Tree" + std::to_string(i));
        tree->transform()->SetPosition(Vector3(x, 4.5f, z));
        auto* trunk = tree->AddComponent<MeshRenderer>();
        trunk->mesh = PrimitiveType::Cylinder;
        trunk->radius = 0.3f;
        trunk->height = 3;
        trunk->segments = 6;
        // Half the trunk's height, so that the cylinder stands on the tree's origin instead of
        // being sunk halfway below it.
        trunk->center = {0, 1.5f, 0};
        trunk->SetSharedMaterial(bark);
        auto* crownObject = GameObject::Create("Crown");
        crownObject->transform()->SetParent(tree->transform(), false);
        auto* crown = crownObject->AddComponent<MeshRenderer>();
        // Odd trees get a sphere crown and even ones a cone, each with its own leaf material, so
        // neighbours in a row differ in both mesh and material.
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
    // The canvas comes from the loaded scene and is used without a check, so a scene with a root
    // object of this name must be loaded before this is called.
    GameObject* canvas = GameObject::Find("/Canvas");
    for (int i = 0; i < 10; ++i) {
        auto* button = GameObject::Create("Button" + std::to_string(i));
        button->transform()->SetParent(canvas->transform(), false);
        auto* rt = button->AddComponent<RectTransform>();
        // Both anchors sit on one corner, so the position is an offset from it and sizeDelta is
        // the button's size. Buttons form two rows of five: number 7 is in column 2, row 1, at
        // (244, 94). Steps of 110 and 70 leave 10 between buttons of 100 x 60.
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

// A "VmRSS:"-style line of /proc/self/status in MiB (0 where there is none).
double StatusMiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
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
    const RenderSystem::UploadedBytes uploaded = render.uploadedBytes();
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["glMiB"] = static_cast<double>(uploaded.total()) / kMiB;
    state.counters["glMeshMiB"] = static_cast<double>(uploaded.meshes) / kMiB;
    state.counters["glTextureMiB"] = static_cast<double>(uploaded.textures + uploaded.fonts) / kMiB;
    state.counters["residentMiB"] = StatusMiB("VmRSS:");
}

// Gives the world's own renderer through `render`, which is valid only as long as that world. On
// false the benchmark is already marked skipped and the caller must return at once. The shared
// context has to be open before InitGL, which needs it to set up this world's renderer.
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
    // The scene comes first: AddHud looks up its canvas, and the trees are added to what it
    // loaded.
    world.LoadSceneNow("RenderCheck");
    AddTrees(static_cast<int>(state.range(0)));
    AddHud();
    RunFrames(state, world, *render);
}
// The argument is the number of trees.
BENCHMARK(BM_RenderFiftyThousandTriangles)->Arg(700)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderGamePlay(benchmark::State& state) {
    SetLogToStderr(false);
    // Checked before a world or GL context is made, so a checkout without the scene costs nothing
    // and gets a clear reason.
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
        // An exception from loading ends this benchmark only; the ones after it still run.
        state.SkipWithError(e.what());
        return;
    }
    RunFrames(state, world, *render);
}
BENCHMARK(BM_RenderGamePlay)->Unit(benchmark::kMillisecond)->UseRealTime();

// A creature made from a skinned model alone: one bone object per joint, placed at the
// joint's bind pose, and the renderer on top.
GameObject* AddCreature(const std::shared_ptr<Model>& model, const Vector3& at, float yaw) {
    auto* creature = GameObject::Create("Creature");
    creature->transform()->SetPosition(at);
    creature->transform()->SetRotation(Math::Euler(0, yaw, 0));
    // Kept in step with the model's joints, so bones[k] is the object for joint k. A parent is
    // looked up here while the list is still growing, so each joint must come after its parent in
    // the model.
    std::vector<Transform*> bones;
    const auto& joints = model->joints();
    for (const Model::Joint& j : joints) {
        auto* bone = GameObject::Create(j.name);
        Transform* parent = j.parent >= 0 ? bones[static_cast<size_t>(j.parent)] : creature->transform();
        bone->transform()->SetParent(parent, false);
        // Undoing the inverse bind matrix gives the joint's pose in model space. Taking the
        // parent's pose out of it leaves the local one: with unrotated joints, a parent at height
        // 2 and a child at 5 give a local height of 3.
        glm::mat4 bind = glm::inverse(j.inverseBind);
        glm::mat4 parentBind =
            j.parent >= 0 ? glm::inverse(joints[static_cast<size_t>(j.parent)].inverseBind) : glm::mat4(1);
        glm::mat4 local = glm::inverse(parentBind) * bind;
        // The fourth column holds the translation and the upper 3 x 3 part the rotation. Scale
        // isn't carried over to the bone.
        bone->transform()->SetLocalPosition(Vector3(local[3]));
        bone->transform()->SetLocalRotation(glm::quat_cast(glm::mat3(local)));
        bones.push_back(bone->transform());
    }
    auto* r = creature->AddComponent<SkinnedMeshRenderer>();
    r->mesh = model;
    // A model without joints has no bones[0], so the creature itself stands in as the root.
    r->rootBone = bones.empty() ? creature->transform() : bones[0];
    return creature;
}

void BM_RenderPopulatedLevel(benchmark::State& state) {
    SetLogToStderr(false);
    const char* scenery[][2] = {{"conifer0", "700"}, {"conifer1", "500"}, {"broadleaf0", "400"},
                                {"bush0", "700"},    {"rock0", "300"},    {"grass0", "1400"}};
    if (!Assets::Exists("scenes/GamePlay.json") || !Assets::Exists("models/comp.glb") ||
        !Assets::Exists("models/rex.glb") || !Assets::Exists("models/scenery/conifer0.glb")) {
        state.SkipWithError("the gameplay scene, the creature or the scenery models are not there yet");
        return;
    }
    World world;
    RenderSystem* render = nullptr;
    if (!SetUpRenderer(state, world, render)) return;
    RenderSettings::SetQuality(static_cast<RenderQuality>(state.range(0)));
    std::vector<Transform*> posed;
    try {
        world.LoadSceneNow("GamePlay");
        int seed = 1;
        // The lighter versions for the distance as the shipped forest has them.
        Json forest = Assets::ReadJson("scenes/gameplay/forest.json");
        for (const auto& kind : scenery) {
            auto* go = GameObject::Create(std::string("Scatter ") + kind[0]);
            auto* r = go->AddComponent<InstancedMeshRenderer>();
            r->mesh = LoadAssetCached<Model>(std::string("models/scenery/") + kind[0] + ".glb");
            for (const Json& child : forest.at("children")) {
                const Json& shipped = child.at("components").at(0);
                if (child.at("name") != kind[0] || !shipped.contains("lodMeshes")) continue;
                for (const Json& path : shipped.at("lodMeshes"))
                    r->lodMeshes.push_back(LoadAssetCached<Model>(path.get<std::string>()));
                r->lodDistances = shipped.at("lodDistances").get<std::vector<float>>();
            }
            r->scatterCount = std::stoi(kind[1]);
            r->scatterSeed = seed++;
            r->scatterArea = {390, 390};
            r->clearRadius = 10;
            r->scaleRange = {0.8f, 1.3f};
        }
        auto small = LoadAssetCached<Model>("models/comp.glb");
        auto big = LoadAssetCached<Model>("models/rex.glb");
        // Thirty small creatures and ten big ones spread in front of the player.
        for (int i = 0; i < 40; ++i) {
            bool isBig = i >= 30;
            float x = static_cast<float>((i % 10) - 5) * (isBig ? 7.0f : 3.5f);
            float z = 14.0f + static_cast<float>(i / 10) * 9.0f;
            GameObject* c =
                AddCreature(isBig ? big : small, Vector3(x, 5.0f, z), static_cast<float>(i * 37 % 360));
            for (Transform* t : c->GetComponentsInChildren<Transform>())
                if (t->gameObject()->name.rfind("tail", 0) == 0) posed.push_back(t);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The tails swing every frame, so every creature's joints are worked out afresh.
    int frame = 0;
    world.onBeforeFrame = [&](int64_t) {
        float angle = 10.0f * std::sin(static_cast<float>(++frame) * 0.2f);
        for (Transform* t : posed) t->SetLocalRotation(Math::Euler(0, angle, 0));
    };
    RunFrames(state, world, *render);
    state.counters["instances"] = render->lastFrame().instances;
    state.counters["shadowCasters"] = render->lastFrame().shadowCasters;
    RenderSettings::SetQuality(RenderQuality::High);
}
BENCHMARK(BM_RenderPopulatedLevel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
