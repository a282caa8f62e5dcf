// A world that draws offscreen, for the windowed tests that read back pictures of shipped
// scenes: a GL context of the given size (the test skips when none can be made), saved
// progress in memory, the renderer set up at the given quality.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "tests/platform/render/offscreen_context.h"

namespace windowed_test {

template <int Width, int Height, engine::RenderQuality Quality>
class OffscreenWorld : public ::testing::Test {
protected:
    static constexpr int kW = Width, kH = Height;

    void SetUp() override {
        if (!context_.Open(kW, kH, error_)) GTEST_SKIP() << "no GL context can be made here: " << error_;
        engine::PlayerPrefs::UseMemory();
        engine::RenderSettings::SetQuality(Quality);
        render_ = &world_.GetSystem<engine::RenderSystem>();
        ASSERT_TRUE(render_->InitGL(error_)) << error_;
        render_->SetViewport(kW, kH);
    }
    void TearDown() override {
        if (render_) render_->ShutdownGL();
        engine::PlayerPrefs::UseStore(nullptr);
    }

    // Draws the world as it is now (no game time passes) and reads it back, top row first;
    // with `dir` set (an environment variable's value) the picture is also saved there as
    // NAME.png.
    std::vector<uint8_t> Draw(const char* dir = nullptr, const std::string& name = "") {
        render_->Render();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render_->ReadPixels(rgba, w, h));
        if (dir && !name.empty())
            engine::WritePng(std::string(dir) + "/" + name + ".png", rgba, kW, kH, error_);
        return rgba;
    }

    render_test::OffscreenContext context_;
    std::string error_;
    engine::World world_;
    engine::RenderSystem* render_ = nullptr;
};

}  // namespace windowed_test
