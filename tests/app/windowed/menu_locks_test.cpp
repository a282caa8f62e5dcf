// The menus' locks as a player sees them, drawn offscreen: a lock over a button hides the
// button's caption, so the picture of a locked tile (a level number, the turntable's SELECT)
// is the same whether the caption under it is there or not. Translucent locks once showed a
// level's number twice and SELECT through LOCKED.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/runner.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 640, kH = 360;

fs::path TempDir() {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    fs::path dir = fs::path(tmp ? tmp : "/tmp") / "menu_locks_test";
    fs::create_directories(dir);
    return dir;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

// Draws `scene` for `frames` frames with `script` and reads the picture back; an empty
// picture with `skip` set when no window can be had here.
Picture Draw(const std::string& name, const std::string& scene, int frames, const std::string& script,
             std::string& skip) {
    fs::path dir = TempDir(), shot = dir / (name + ".png"), steps = dir / (name + ".script");
    std::ofstream(steps) << script;
    fs::remove(shot);
    saurhunt::Options o;
    std::vector<std::string> args = {"--scene",      scene,
                                     "--frames",     std::to_string(frames),
                                     "--size",       std::to_string(kW) + "x" + std::to_string(kH),
                                     "--script",     steps.string(),
                                     "--log",        (dir / (name + ".log")).string(),
                                     "--screenshot", shot.string()};
    if (auto e = saurhunt::ParseOptions(args, o)) {
        ADD_FAILURE() << *e;
        return {};
    }
    testing::internal::CaptureStderr();
    const int rc = saurhunt::Run(o);
    const std::string err = testing::internal::GetCapturedStderr();
    if (rc != 0 && err.find("no video driver") != std::string::npos) {
        skip = err;
        return {};
    }
    EXPECT_EQ(rc, 0) << err;
    Picture p;
    int channels = 0;
    if (unsigned char* data = stbi_load(shot.string().c_str(), &p.w, &p.h, &channels, 4)) {
        p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(data);
    }
    return p;
}

// Pixels of the box (x0, y0)-(x1, y1), in pixels from the top left, that differ.
int Differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (static_cast<size_t>(y) * a.w + x) * 4 + c;
                if (a.rgba[i] != b.rgba[i]) {
                    ++n;
                    break;
                }
            }
    return n;
}

TEST(MenuLocksLook, ALockHidesTheCaptionOfTheButtonItCovers) {
    struct Case {
        const char* name;
        const char* scene;
        int frames;
        const char* steps;    // up to the lock on show
        const char* caption;  // the covered button's caption
        int x0, y0, x1, y1;   // the covered button, in pixels of the 640 x 360 picture
    };
    const Case cases[] = {
        // Level 2's tile: 116 units square, 128 left of the centre and 70 above it (half
        // size on this picture).
        {"level2", "LevelSelection", 20, "", "/LevelCanvas/Grid/Level2/Button/Label", 228, 117, 284, 173},
        // SELECT, 360 x 86 units, 130 above the bottom, under the second skin's lock.
        {"select", "DinoSelection", 75, "@60 click /SelectionCanvas/NextButton\n",
         "/SelectionCanvas/SelectButton/Label", 231, 275, 409, 315},
    };
    for (const Case& c : cases) {
        std::string skip;
        Picture with = Draw(std::string(c.name) + "_with", c.scene, c.frames, c.steps, skip);
        if (!skip.empty()) GTEST_SKIP() << skip;
        Picture without = Draw(std::string(c.name) + "_without", c.scene, c.frames,
                               std::string(c.steps) + "@0 set " + c.caption + " Text.text \"\"\n", skip);
        ASSERT_EQ(with.w, kW) << c.name;
        ASSERT_EQ(without.w, kW) << c.name;
        EXPECT_EQ(Differing(with, without, c.x0, c.y0, c.x1, c.y1), 0)
            << c.name << ": the caption under the lock shows through it (pictures in " << TempDir() << ")";
    }
}

}  // namespace
