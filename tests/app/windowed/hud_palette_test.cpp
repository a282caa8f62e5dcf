// The HUD's bars as a player sees them: the gameplay level drawn offscreen at 1280 x 720 in
// each palette, and each picture seen through a simulation of each colour vision. The bars
// are read where they are drawn (fill and emptied track side by side, each half full), so
// what the test measures is what the screen shows: alpha over the frame, over the level.
//
// The figure: a luminance contrast of at least 3:1, the ratio WCAG 2.1 asks of the parts of
// a graphic a user must see to understand it against the colours next to them (success
// criterion 1.4.11, non-text contrast). A bar is read at the edge between its fill and its
// track, and the health and sprint bars lie one over the other, so both pairs must reach it.
// The default palette must pass fill against track for normal vision; each palette made for
// a colour vision passes every pair under its own simulation; high contrast passes every
// pair for normal vision and fill against track under every simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/core/game_settings.h"
#include "platform/core/object_path.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/app/windowed/offscreen_world.h"

using namespace engine;

namespace {

// Simulated dichromacy: the matrices of Machado, Oliveira and Fernandes (2009) at severity
// 1, applied to linear RGB.
struct Vision {
    const char* name;
    double m[3][3];
};
constexpr Vision kVisions[] = {
    {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia",
     {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia",
     {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia",
     {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance (WCAG) of an sRGB colour as someone with `v` sees it.
double Luminance(const Vector3& srgb, const Vision& v) {
    const double lin[3] = {Linear(srgb.x), Linear(srgb.y), Linear(srgb.z)};
    double seen[3];
    for (int i = 0; i < 3; ++i)
        seen[i] = std::clamp(v.m[i][0] * lin[0] + v.m[i][1] * lin[1] + v.m[i][2] * lin[2], 0.0, 1.0);
    return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

double Contrast(const Vector3& a, const Vector3& b, const Vision& v) {
    const double la = Luminance(a, v), lb = Luminance(b, v);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr int kW = 1280, kH = 720;

// The median of each channel over the pixels of `r` (screen pixels, origin lower left) less
// `inset` on every side: the bar's own colour, past its edges, notches and rim.
Vector3 Median(const std::vector<uint8_t>& rgba, Rect r, float inset) {
    std::vector<int> channel[3];
    const int x0 = static_cast<int>(std::ceil(r.x + inset)), x1 = static_cast<int>(r.x + r.width - inset);
    const int y0 = static_cast<int>(std::ceil(r.y + inset)), y1 = static_cast<int>(r.y + r.height - inset);
    for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(kH - 1 - y) * kW + static_cast<size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c) channel[c].push_back(p[c]);
        }
    Vector3 out(0);
    for (int c = 0; c < 3; ++c) {
        if (channel[c].empty()) return Vector3(-1);
        std::nth_element(channel[c].begin(), channel[c].begin() + channel[c].size() / 2, channel[c].end());
        out[c] = channel[c][channel[c].size() / 2] / 255.0f;
    }
    return out;
}

class HudPalettes : public windowed_test::OffscreenWorld<kW, kH, RenderQuality::Low> {
protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        if (IsSkipped()) return;
        GameSettings::Reset();
        PlayerPrefs::SetInt("LevelNumber", 1);
        world_.LoadSceneNow("GamePlay");
        // The level without its wildlife, so no creature walks behind the bars.
        if (GameObject* wildlife = GameObject::Find("/Wildlife")) wildlife->SetActive(false);
        for (int i = 0; i < 5; ++i) world_.Step(1.0f / 30);
    }
    void TearDown() override {
        GameSettings::Reset();
        OffscreenWorld::TearDown();
    }

    RectTransform* RectAt(const std::string& path) {
        GameObject* o = FindAtPath(world_.LoadedScenes(), path);
        return o ? o->GetComponent<RectTransform>() : nullptr;
    }
    // The bar at `path` (its fill) half full; its fill and emptied track as drawn.
    struct Bar {
        Vector3 fill, track;
    };
    Bar Read(const std::vector<uint8_t>& rgba, const std::string& trackPath, float inset) {
        const Rect r = RectAt(trackPath)->screenRect();
        Rect fill = r, track = r;
        fill.width = track.width = r.width / 2;
        track.x = r.x + r.width / 2;
        return {Median(rgba, fill, inset), Median(rgba, track, inset)};
    }
};

TEST_F(HudPalettes, BarsKeepTheirContrastUnderEachColourVision) {
    for (const Vision& v : kVisions)
        for (const auto& row : v.m)
            EXPECT_NEAR(row[0] + row[1] + row[2], 1.0, 1e-5) << v.name << ": white stays white";

    const char* dir = std::getenv("SAURHUNT_TEST_TMP");
    std::string folder;
    if (dir) {
        folder = (std::filesystem::path(dir) / "hud_palette").string();
        std::filesystem::create_directories(folder);
    }
    std::printf("%-14s %-13s %8s %8s %8s %14s\n", "palette", "seen with", "health", "sprint", "prey",
                "health/sprint");
    for (const char* palette : GameSettings::Find("palette")->choices) {
        SCOPED_TRACE(palette);
        ASSERT_FALSE(GameSettings::Override(std::string("palette=") + palette));
        world_.Step(1.0f / 30);  // the HUD takes the pick on the next frame
        for (const char* bar : {"/DinoHud/Vitals/HealthBack/HealthBar",
                                "/DinoHud/Vitals/SprintBack/SprintBar", "/DinoHud/PreyPanel/PreyBar"})
            FindAtPath(world_.LoadedScenes(), bar)->GetComponent<Image>()->SetFillAmount(0.5f);
        FindAtPath(world_.LoadedScenes(), "/DinoHud/PreyPanel")->SetActive(true);
        const std::vector<uint8_t> rgba = Draw(dir ? folder.c_str() : nullptr, palette);

        const Bar health = Read(rgba, "/DinoHud/Vitals/HealthBack", 3);
        const Bar sprint = Read(rgba, "/DinoHud/Vitals/SprintBack", 3);
        const Bar prey = Read(rgba, "/DinoHud/PreyPanel/PreyTrack", 3);
        for (const Bar* b : {&health, &sprint, &prey})
            ASSERT_TRUE(b->fill.x >= 0 && b->track.x >= 0) << "a bar lies off the picture";
        const std::string name = palette;
        for (const Vision& v : kVisions) {
            SCOPED_TRACE(v.name);
            const double pairs[4] = {
                Contrast(health.fill, health.track, v), Contrast(sprint.fill, sprint.track, v),
                Contrast(prey.fill, prey.track, v), Contrast(health.fill, sprint.fill, v)};
            std::printf("%-14s %-13s %8.2f %8.2f %8.2f %14.2f\n", palette, v.name, pairs[0], pairs[1],
                        pairs[2], pairs[3]);
            const bool normal = std::string(v.name) == "normal";
            // How many of the pairs (fill against track first, then health against sprint)
            // this palette must keep for this vision.
            int kept = 0;
            if (name == v.name || (name == "high-contrast" && normal))
                kept = 4;
            else if ((name == "default" && normal) || name == "high-contrast")
                kept = 3;
            for (int i = 0; i < kept; ++i)
                EXPECT_GE(pairs[i], 3.0) << (i < 3 ? "fill against track of bar " + std::to_string(i)
                                                   : std::string("health against sprint"));
        }
    }
}

}  // namespace
