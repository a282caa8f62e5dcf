// The gameplay level at 1280 x 720, drawn offscreen in this process and read back: the sky,
// the terrain, the scenery, the player's body as one connected silhouette, its shadow on the
// ground, and the HUD. Each part is told apart by drawing the same frame again with that
// part changed (hidden, or painted a key colour), so the checks ride over art changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "tests/platform/render/offscreen_context.h"

using namespace engine;

namespace {

constexpr int kW = 1280, kH = 720;

struct Picture {
    std::vector<uint8_t> rgba;
    Vector3 At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        return Vector3(p[0], p[1], p[2]) / 255.0f;
    }
};

class LevelLook : public ::testing::Test {
protected:
    void SetUp() override {
        if (!context_.Open(kW, kH, error_)) GTEST_SKIP() << "no GL context can be made here: " << error_;
        PlayerPrefs::UseMemory();
        RenderSettings::SetQuality(RenderQuality::High);
        render_ = &world_.GetSystem<RenderSystem>();
        ASSERT_TRUE(render_->InitGL(error_)) << error_;
        render_->SetViewport(kW, kH);
        world_.LoadSceneNow("GamePlay");
        // The level as laid out, without its wildlife: the spawner puts the player on a random
        // start point facing any way, and creatures may stand in front of the camera.
        if (GameObject* wildlife = GameObject::Find("/Wildlife")) wildlife->SetActive(false);
        // A dozen frames: the dinosaur has landed and stands, the HUD is laid out.
        for (int i = 0; i < 12; ++i) world_.Step(1.0f / 30);
    }
    void TearDown() override {
        if (render_) render_->ShutdownGL();
        PlayerPrefs::UseStore(nullptr);
    }

    // Draws the frame as the world is now (no game time passes).
    Picture Draw() {
        render_->Render();
        Picture p;
        int w = 0, h = 0;
        EXPECT_TRUE(render_->ReadPixels(p.rgba, w, h));
        return p;
    }
    // Every renderer under `root`, for the duration of `change`.
    void WithRenderers(GameObject* root, const std::function<void(Renderer&)>& change,
                       const std::function<void(Renderer&)>& undo) {
        for (Renderer* r : root->GetComponentsInChildren<Renderer>()) change(*r);
        picture_ = Draw();
        for (Renderer* r : root->GetComponentsInChildren<Renderer>()) undo(*r);
    }

    render_test::OffscreenContext context_;
    std::string error_;
    World world_;
    RenderSystem* render_ = nullptr;
    Picture picture_;
};

float Luma(const Vector3& c) {
    return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
}

TEST_F(LevelLook, SkyTerrainSceneryBodyShadowAndHud) {
    GameObject* dino = GameObject::Find("/Dilo");
    ASSERT_NE(dino, nullptr);
    Picture full = Draw();

    // The player's body in a flat key colour (with the canvases hidden: a panel of the HUD
    // may lie over part of the body), and without it.
    std::vector<Canvas*> shown;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->enabled()) shown.push_back(c);
    for (Canvas* c : shown) c->SetEnabled(false);
    auto key = std::make_shared<Material>("Unlit");
    key->SetColor("_Color", {1, 0, 1, 1});
    std::vector<std::vector<std::shared_ptr<Material>>> kept;
    WithRenderers(
        dino,
        [&](Renderer& r) {
            kept.push_back(r.materials);
            r.materials.assign(std::max<size_t>(r.materials.size(), 1), key);
        },
        [&, i = size_t(0)](Renderer& r) mutable { r.materials = kept[i++]; });
    Picture keyed = picture_;
    for (Canvas* c : shown) c->SetEnabled(true);
    if (const char* out = std::getenv("SAURHUNT_LOOK_PNG")) WritePng(out, keyed.rgba, kW, kH, error_);
    WithRenderers(
        dino, [](Renderer& r) { r.SetEnabled(false); }, [](Renderer& r) { r.SetEnabled(true); });
    Picture noBody = picture_;

    // The HUD's canvases hidden.
    std::vector<Canvas*> canvases;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->enabled()) canvases.push_back(c);
    for (Canvas* c : canvases) c->SetEnabled(false);
    Picture noHud = Draw();
    for (Canvas* c : canvases) c->SetEnabled(true);

    // Body: the key-coloured pixels the body puts there (the key has no green, whatever the
    // vertex colours multiply it by), one connected shape.
    std::vector<int> mask(static_cast<size_t>(kW * kH), 0);
    int bodyPixels = 0, minX = kW, maxX = 0, minY = kH, maxY = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Vector3 c = keyed.At(x, y);
            // Only what the body changes counts: dark bark in shade can look like the key too.
            Vector3 d = c - noBody.At(x, y);
            if (c.y < 0.12f && c.x + c.z > 0.2f && std::abs(d.x) + std::abs(d.z) > 0.1f) {
                mask[static_cast<size_t>(y * kW + x)] = 1;
                ++bodyPixels;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    ASSERT_GT(bodyPixels, 2000) << "the player's body is in view and of a size";
    int largest = 0;
    std::vector<int> stack;
    for (int start = 0; start < kW * kH; ++start) {
        if (mask[static_cast<size_t>(start)] != 1) continue;
        int n = 0;
        stack.assign(1, start);
        mask[static_cast<size_t>(start)] = 2;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            ++n;
            int x = i % kW, y = i / kW;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
                    int j = ny * kW + nx;
                    if (mask[static_cast<size_t>(j)] == 1) {
                        mask[static_cast<size_t>(j)] = 2;
                        stack.push_back(j);
                    }
                }
        }
        largest = std::max(largest, n);
    }
    EXPECT_GE(largest, bodyPixels * 98 / 100) << "the body falls apart into pieces on screen";

    // Shadow: round the body's feet, the ground is darker with the body there than without.
    int shadowPixels = 0;
    for (int y = std::max(0, minY); y < std::min(kH, maxY + (maxY - minY) / 2); ++y)
        for (int x = std::max(0, minX - (maxX - minX)); x < std::min(kW, maxX + (maxX - minX)); ++x) {
            if (mask[static_cast<size_t>(y * kW + x)]) continue;
            if (Luma(full.At(x, y)) < Luma(noBody.At(x, y)) * 0.8f) ++shadowPixels;
        }
    EXPECT_GT(shadowPixels, bodyPixels / 4) << "no shadow under the body";

    // Sky: the top of the view between the HUD panels is sky blue.
    int sky = 0, skyTotal = 0;
    for (int y = 100; y < 140; y += 4)
        for (int x = 480; x < 1080; x += 8, ++skyTotal) {
            Vector3 c = noHud.At(x, y);
            if (c.z > c.x + 0.05f && Luma(c) > 0.45f) ++sky;
        }
    EXPECT_GT(sky, skyTotal * 9 / 10) << "sky";

    // Terrain: the lower part of the view is ground (not sky, not black), where the body is not.
    int ground = 0, groundTotal = 0;
    for (int y = 560; y < 720; y += 6)
        for (int x = 0; x < kW; x += 10, ++groundTotal) {
            Vector3 c = noBody.At(x, y);
            if (c.y >= c.z && Luma(c) > 0.15f) ++ground;
        }
    EXPECT_GT(ground, groundTotal * 9 / 10) << "terrain";

    // HUD: the canvases change a good share of the corners where the controls sit.
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0, total = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2, ++total)
                n += glm::length(full.At(x, y) - noHud.At(x, y)) > 0.15f ? 1 : 0;
        return static_cast<float>(n) / static_cast<float>(std::max(total, 1));
    };
    EXPECT_GT(changed(0, 0, 480, 110), 0.3f) << "health and sprint panel";
    EXPECT_GT(changed(900, 440, 1280, 720), 0.2f) << "buttons";
    EXPECT_GT(changed(40, 400, 320, 680), 0.2f) << "joystick";

    // Scenery: the forest or jungle, where the level has one, covers part of the view.
    for (const char* name : {"/Forest", "/Jungle"}) {
        GameObject* scenery = GameObject::Find(name);
        if (!scenery || !scenery->activeInHierarchy()) continue;
        WithRenderers(
            scenery, [](Renderer& r) { r.SetEnabled(false); }, [](Renderer& r) { r.SetEnabled(true); });
        int n = 0;
        for (int y = 0; y < kH; y += 4)
            for (int x = 0; x < kW; x += 4)
                n += glm::length(full.At(x, y) - picture_.At(x, y)) > 0.1f ? 1 : 0;
        EXPECT_GT(n, kW * kH / 16 / 50) << name << " shows";
    }
}

}  // namespace
