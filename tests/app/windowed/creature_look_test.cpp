// The shipped creature models as the turntable and the close camera show them, drawn
// offscreen from the ModelCheck scene (every creature on flat ground in its rest pose) with
// one creature painted a key colour: the rex from the front stands on two legs apart, and
// from the side its tail tapers to a point instead of running on like a plank.
// SAURHUNT_CREATURE_PNG=DIR writes the pictures there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture.h"
#include "tests/app/windowed/offscreen_world.h"

using namespace engine;

namespace {

constexpr int kW = 480, kH = 360;

class CreatureLook : public windowed_test::OffscreenWorld<kW, kH, RenderQuality::Low> {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        world_.LoadSceneNow("ModelCheck");
        world_.Step(1.0f / 30);
    }

    // `name` alone in the key colour, seen from `eye` looking along `angles` (Euler degrees);
    // true where its body covers the pixel, rows from the top.
    std::vector<std::vector<bool>> Silhouette(const char* name, const Vector3& eye, const Vector3& angles,
                                              const char* png) {
        auto key = std::make_shared<Material>("Unlit");
        key->SetColor("_Color", {1, 0, 1, 1});
        GameObject* creature = GameObject::Find(std::string("/") + name);
        EXPECT_NE(creature, nullptr) << name;
        if (!creature) return {};
        for (Renderer* r : creature->GetComponentsInChildren<Renderer>())
            r->materials.assign(std::max<size_t>(r->materials.size(), 1), key);
        // The others stand in a row and would be in the way.
        for (Animator* other : FindObjectsOfType<Animator>())
            if (other->gameObject() != creature) other->gameObject()->SetActive(false);
        Transform* camera = GameObject::Find("/Camera")->transform();
        camera->SetPosition(creature->transform()->position() + eye);
        camera->SetRotation(Math::Euler(angles));
        const std::vector<uint8_t> rgba = Draw(std::getenv("SAURHUNT_CREATURE_PNG"), png);
        std::vector<std::vector<bool>> mask(kH, std::vector<bool>(kW, false));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
                mask[static_cast<size_t>(y)][static_cast<size_t>(x)] = p[1] < 40 && p[0] > 120 && p[2] > 120;
            }
        return mask;
    }

    // Separate runs of body pixels along row `y`, at least `minGap` pixels apart.
    static int Runs(const std::vector<bool>& row, int minGap = 3) {
        int runs = 0, gap = minGap;
        for (bool on : row) {
            if (on && gap >= minGap) ++runs;
            gap = on ? 0 : gap + 1;
        }
        return runs;
    }
    static void Extent(const std::vector<std::vector<bool>>& mask, int& top, int& bottom, int& left,
                       int& right) {
        top = kH, bottom = -1, left = kW, right = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (mask[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
    }
};

TEST_F(CreatureLook, RexFromTheFrontStandsOnTwoLegsApart) {
    // The rex faces +x: the camera in front of it, looking back at it.
    auto mask = Silhouette("rex", Vector3(14, 3, 0), Vector3(5, -90, 0), "rex_front");
    int top, bottom, left, right;
    Extent(mask, top, bottom, left, right);
    ASSERT_GT(bottom - top, kH / 4) << "the rex is in view";
    // Between the feet and the belly every row shows two legs with ground between them.
    int twoLegs = 0, rows = 0;
    for (int y = bottom - (bottom - top) * 30 / 100; y < bottom - (bottom - top) * 8 / 100; ++y, ++rows)
        twoLegs += Runs(mask[static_cast<size_t>(y)]) == 2 ? 1 : 0;
    EXPECT_GT(twoLegs, rows * 8 / 10) << "legs drawn apart in " << twoLegs << " of " << rows << " rows";
}

// The rex's arms stand out of its chest: seen three-quarters from the front, the dark claws
// of its hands show well above its feet. The model's own atlas is drawn with only the claw
// colour keyed, so what counts is a claw the body does not hide.
TEST_F(CreatureLook, RexHandsShowOutsideItsChest) {
    GameObject* rex = GameObject::Find("/rex");
    ASSERT_NE(rex, nullptr);
    auto* skin = rex->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin && skin->mesh && !skin->mesh->materials().empty());
    const auto& atlas = skin->mesh->materials()[0]->mainTexture;
    ASSERT_NE(atlas, nullptr);
    std::vector<uint8_t> keyed = atlas->pixels();
    for (size_t i = 0; i + 3 < keyed.size(); i += 4) {
        // The claws' colour (gen_models.py: 34, 28, 24, blended in over a few texels), not
        // the darker pupils'.
        const bool claw = keyed[i] >= 24 && keyed[i] < 60 && keyed[i + 1] < 52 && keyed[i + 2] < 48;
        const uint8_t c[4] = {static_cast<uint8_t>(claw ? 255 : 90), static_cast<uint8_t>(claw ? 0 : 90),
                              static_cast<uint8_t>(claw ? 255 : 90), 255};
        std::copy(c, c + 4, keyed.begin() + static_cast<std::ptrdiff_t>(i));
    }
    auto key = std::make_shared<Material>("Unlit");
    key->mainTexture = Texture2D::Create(atlas->width(), atlas->height(), keyed);
    skin->materials = {key};
    for (Animator* other : FindObjectsOfType<Animator>())
        if (other->gameObject() != rex) other->gameObject()->SetActive(false);
    Transform* camera = GameObject::Find("/Camera")->transform();
    camera->SetPosition(rex->transform()->position() + Vector3(5.5f, 2.2f, -7));
    camera->SetRotation(Math::Euler(0, -35, 0));
    const std::vector<uint8_t> rgba = Draw(std::getenv("SAURHUNT_CREATURE_PNG"), "rex_claws");
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kW * kH * 4));
    // The body's rows (grey or key), and the key's rows among them.
    int top = kH, bottom = -1;
    std::vector<int> claws(kH, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
            const bool isClaw = p[1] < 40 && p[0] > 120 && p[2] > 120;
            const bool grey = std::abs(p[0] - 90) < 4 && std::abs(p[1] - 90) < 4 && std::abs(p[2] - 90) < 4;
            if (isClaw) ++claws[static_cast<size_t>(y)];
            if (isClaw || grey) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(bottom - top, kH / 4) << "the rex is in view";
    // Hands hang at chest height: between a third and three quarters of the way down.
    int hands = 0;
    for (int y = top + (bottom - top) / 3; y < top + (bottom - top) * 3 / 4; ++y)
        hands += claws[static_cast<size_t>(y)];
    EXPECT_GT(hands, 6) << "the hands' claws are hidden in the chest";
}

TEST_F(CreatureLook, RexTailTapersToAPointSeenFromTheSide) {
    // The rex's left side; its tail runs towards -x, the left of the picture.
    auto mask = Silhouette("rex", Vector3(-1, 2.5f, -16), Vector3(5, 0, 0), "rex_side");
    int top, bottom, left, right;
    Extent(mask, top, bottom, left, right);
    ASSERT_GT(right - left, kW / 3) << "the rex is in view";
    auto thickness = [&](int x) {
        int n = 0;
        for (int y = 0; y < kH; ++y) n += mask[static_cast<size_t>(y)][static_cast<size_t>(x)] ? 1 : 0;
        return n;
    };
    const int length = right - left;
    // From root to tip along the tail (the left third of the body) it thins steadily.
    const int root = thickness(left + length * 30 / 100), middle = thickness(left + length * 15 / 100),
              tip = thickness(left + length * 4 / 100);
    EXPECT_LT(middle, root * 7 / 10) << "root " << root << ", middle " << middle;
    EXPECT_LT(tip, middle * 6 / 10) << "middle " << middle << ", tip " << tip;
    EXPECT_GT(tip, 0) << "the tail reaches its tip";
}

}  // namespace
