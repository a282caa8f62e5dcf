// What the gameplay camera shows of the player's dinosaur on the shipped GamePlay level,
// drawn offscreen and read back: a tree between the camera and the dinosaur is not drawn, a
// dinosaur behind a big enemy shows as an outline through it, and a tail swung up close to
// the camera fades instead of filling the view. Each case is drawn twice, with the camera's
// focus and without it, and the dinosaur's body is painted a key colour so it can be counted.
// SAURHUNT_CAMERA_PNG=DIR writes the pictures there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "game/camera/smooth_follow_camera.h"
#include "game/core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/object_path.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_mesh_renderer.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "tests/app/windowed/offscreen_world.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 360;

struct Picture {
    std::vector<uint8_t> rgba;
    Vector3 At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        return Vector3(p[0], p[1], p[2]) / 255.0f;
    }
};

// The key colour the body is painted in: no green, whatever the light does to it.
bool IsBody(const Vector3& c) {
    return c.y < 0.12f && c.x > 0.35f && c.z > 0.35f;
}

class CameraView : public windowed_test::OffscreenWorld<kW, kH, RenderQuality::Medium> {
protected:
    // The level with dinosaur `gun` (1 dilo, 2 comp, 3 rex), without its wildlife (the
    // spawner puts creatures anywhere), stood and followed for a dozen frames; the body key
    // coloured and the HUD hidden.
    GameObject* Level(int gun, const char* name) {
        world_.LoadSceneNow("GamePlay");
        if (GameManager* gm = GameManager::Instance().Get()) {
            gm->gameStatus = GAME_STATUS::GAME_PLAY;
            gm->selectedGun = gun;
        }
        if (GameObject* wildlife = GameObject::Find("/Wildlife")) wildlife->SetActive(false);
        for (int i = 0; i < 12; ++i) world_.Step(1.0f / 30);
        for (Canvas* c : FindObjectsOfType<Canvas>()) c->SetEnabled(false);
        GameObject* dino = GameObject::Find(name);
        EXPECT_TRUE(dino && dino->activeInHierarchy()) << name << " plays";
        camera_ = Camera::main();
        EXPECT_NE(camera_, nullptr);
        if (!dino || !camera_) return nullptr;
        EXPECT_EQ(camera_->focus.Get(), dino->transform())
            << "the follow camera tells the renderer its target";
        auto key = std::make_shared<Material>("Unlit");
        key->SetColor("_Color", {1, 0, 1, 1});
        for (Renderer* r : dino->GetComponentsInChildren<Renderer>())
            r->materials.assign(std::max<size_t>(r->materials.size(), 1), key);
        return dino;
    }

    // Draws the frame as the world is now, with the camera's focus or without it.
    Picture Draw(bool withFocus, const char* png = nullptr) {
        Handle<Transform> focus = camera_->focus;
        if (!withFocus) camera_->focus = nullptr;
        Picture p{OffscreenWorld::Draw(std::getenv("SAURHUNT_CAMERA_PNG"),
                                       png ? std::string(png) + (withFocus ? "" : "_nofocus") : "")};
        camera_->focus = focus;
        return p;
    }
    static int Count(const Picture& p, const std::function<bool(const Vector3&)>& test) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += test(p.At(x, y)) ? 1 : 0;
        return n;
    }

    // A point between the camera and its focus, on the ground under it.
    Vector3 Between(float t) const {
        Vector3 from = camera_->transform()->position();
        Vector3 to = camera_->focus->position();
        Vector3 p = from + (to - from) * t;
        p.y = to.y;
        return p;
    }

    Camera* camera_ = nullptr;
};

TEST_F(CameraView, TreeInTheLineOfSightIsNotDrawnButOneBesideItIs) {
    GameObject* dino = Level(1, "/Dilo");
    ASSERT_NE(dino, nullptr);
    const int alone = Count(Draw(true), IsBody);
    ASSERT_GT(alone, 1500) << "the dinosaur is in view";

    // One of the level's own conifers half way between the camera and the dinosaur.
    auto* tree = GameObject::Create("Tree")->AddComponent<InstancedMeshRenderer>();
    tree->mesh = LoadAssetCached<Model>("models/scenery/conifer0.glb");
    tree->onTerrain = false;
    tree->instances = {InstanceRecord{Between(0.55f), Vector3(0), Vector3(1.3f)}};
    Picture cleared = Draw(true, "tree");
    Picture covered = Draw(false, "tree");
    EXPECT_GT(Count(cleared, IsBody), alone * 9 / 10) << "the tree in the way is left out";
    EXPECT_LT(Count(covered, IsBody), alone / 2) << "without the focus the tree hides the dinosaur";

    // Beside the line the same tree is drawn: the picture differs from the one without it.
    tree->instances = {
        InstanceRecord{Between(0.55f) + camera_->transform()->right() * 6.0f, Vector3(0), Vector3(1.3f)}};
    Picture beside = Draw(true, "tree_beside");
    tree->SetEnabled(false);
    Picture none = Draw(true);
    int changed = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) changed += glm::length(beside.At(x, y) - none.At(x, y)) > 0.1f ? 1 : 0;
    EXPECT_GT(changed, kW * kH / 40) << "a tree beside the line of sight stays";
}

TEST_F(CameraView, SmallDinosaurBehindABigEnemyShowsAsAnOutline) {
    GameObject* dino = Level(2, "/Comp");
    ASSERT_NE(dino, nullptr);
    const int alone = Count(Draw(true), IsBody);
    ASSERT_GT(alone, 200) << "the compsognathus is in view";
    // A sailback, the biggest enemy, standing across the line of sight close to the comp.
    GameObject* original = FindAtPath(world_.LoadedScenes(), "/Sailback");
    ASSERT_NE(original, nullptr);
    Vector3 at = Between(0.75f);
    GameObject* enemy = Instantiate(original, at, camera_->transform()->rotation() * Math::Euler(0, 90, 0));
    enemy->SetActive(true);
    Picture outlined = Draw(true, "outline");
    Picture hidden = Draw(false, "outline");
    EXPECT_LT(Count(hidden, IsBody), alone / 2) << "the sailback covers most of the compsognathus";
    // Where the body is hidden, the outline colour is laid over the sailback.
    int outline = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Vector3 d = outlined.At(x, y) - hidden.At(x, y);
            outline += d.x > 0.05f && d.y > 0.04f && d.x > d.z + 0.04f ? 1 : 0;
        }
    EXPECT_GT(outline, alone / 3) << "the hidden compsognathus shows through the sailback";
    // And nothing shows where the body is in plain view: no outline without a cover.
    enemy->SetActive(false);
    Picture open = Draw(true);
    Picture openPlain = Draw(false);
    EXPECT_EQ(Count(open, IsBody), Count(openPlain, IsBody));
}

TEST_F(CameraView, TailCloseToTheCameraFadesInsteadOfFillingTheView) {
    GameObject* dino = Level(3, "/Rex");
    ASSERT_NE(dino, nullptr);
    // The camera pulled in to 3 units and down to the tail's height: the rex's long tail now
    // runs past it, as a tail swung up towards the camera does.
    auto* follow = FindObjectOfType<SmoothFollowCamera>();
    ASSERT_NE(follow, nullptr);
    follow->distance = 3;
    follow->height = 2;
    for (int i = 0; i < 10; ++i) world_.Step(1.0f / 30);
    Picture faded = Draw(true, "tail");
    Picture filled = Draw(false, "tail");
    // The bottom quarter of the view, below the rex's legs, is where only the tail reaches.
    auto tail = [](const Picture& p) {
        int n = 0;
        for (int y = kH * 3 / 4; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += IsBody(p.At(x, y)) ? 1 : 0;
        return n;
    };
    const int withFocus = tail(faded), without = tail(filled);
    EXPECT_GT(without, kW * kH / 4 / 4) << "the tail covers much of the bottom of the view";
    EXPECT_LT(withFocus, without * 2 / 3) << "its part near the camera fades out";
    EXPECT_GT(Count(faded, IsBody), kW * kH / 10) << "the rex itself is still there";
}

}  // namespace
