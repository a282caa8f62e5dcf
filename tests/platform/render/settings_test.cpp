// Scene-wide looks as data: a scene's SceneRenderSettings fills RenderSettings when it wakes,
// the values show in the dump, and the sun is the brightest directional light.
#include <gtest/gtest.h>

#include "platform/core/dump.h"
#include "platform/core/world.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_render_settings.h"

using namespace engine;

namespace {

// Loads scenes, activates objects and dumps a World, then checks what reached the static
// RenderSettings and which light Light::sun() picks. The settings and the asset cache outlive a
// single World, so the fixture resets the settings before and after a test and clears the cache
// afterwards; without that, fog or a sky left by one test would change the defaults another relies
// on. The scene tests write the settings through a loaded component, while the dump test writes
// them directly and reads them back as signals.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { RenderSettings::Reset(); }
    // Runs while world_ is still alive, since fixture members are destroyed after TearDown
    // returns.
    void TearDown() override {
        RenderSettings::Reset();
        ClearAssetCache();
    }
    World world_;
};

TEST_F(Settings, SceneSetsFogAmbientAndSkyAtAwake) {
    world_.LoadSceneFromJson("Looks", Json::parse(R"({"objects": [{"name": "Atmosphere", "components": [
        {"type": "SceneRenderSettings", "fog": true, "fogColor": [0.4, 0.5, 0.6], "fogDensity": 0.02,
         "fogMode": "Exponential", "ambientLight": [0.1, 0.1, 0.2], "skybox": "materials/Sky.json"}]}]})"));
    EXPECT_TRUE(RenderSettings::fog);
    // The scene gives three channels; the alpha of 1 is filled in on reading.
    EXPECT_EQ(RenderSettings::fogColor, (Color{0.4f, 0.5f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.02f);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Exponential);
    EXPECT_EQ(RenderSettings::ambientLight, (Color{0.1f, 0.1f, 0.2f, 1}));
    // Stops here on null, as otherwise the pointer comparison below could pass with null on both
    // sides.
    ASSERT_NE(RenderSettings::skybox, nullptr);
    // The scene's sky is the shared asset: a zone fading "_Tint" on it fades the drawn sky.
    EXPECT_EQ(RenderSettings::skybox.get(), LoadAssetCached<Material>("materials/Sky.json").get());
}

TEST_F(Settings, InactiveSettingsObjectAppliesWhenFirstActivated) {
    world_.LoadSceneFromJson("Looks", Json::parse(R"({"objects": [{"name": "Atmosphere", "active": false,
        "components": [{"type": "SceneRenderSettings", "fog": true, "fogDensity": 0.05}]}]})"));
    // Loading alone must not apply the settings of an inactive object, so fog still has its reset
    // value.
    EXPECT_FALSE(RenderSettings::fog);
    // LiveObjects has to include inactive objects for this to find the one to wake. If it did not,
    // nothing would be activated and the fog check below would fail.
    for (GameObject* go : world_.LiveObjects())
        if (go->name == "Atmosphere") go->SetActive(true);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.05f);
}

TEST_F(Settings, BadFogModeNamesObjectAndField) {
    try {
        world_.LoadSceneFromJson("Looks", Json::parse(R"({"objects": [{"name": "Atmosphere", "components": [
            {"type": "SceneRenderSettings", "fogMode": "Thick"}]}]})"),
                                 "scenes/Looks.json");
        // Reached when the load returns without throwing, which would mean the bad value was
        // accepted.
        FAIL();
    } catch (const DataError& e) {
        std::string what = e.what();
        // The path comes from the third argument of the load; the JSON text itself does not
        // contain it.
        EXPECT_NE(what.find("scenes/Looks.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Atmosphere"), std::string::npos) << what;
        EXPECT_NE(what.find("fogMode"), std::string::npos) << what;
        EXPECT_NE(what.find("Thick"), std::string::npos) << what;
    }
}

// No scene is loaded, so the signals must come from the static settings and not from a component.
TEST_F(Settings, DumpCarriesTheSettingsAsSignals) {
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.004f;
    RenderSettings::skybox = std::make_shared<Material>("Skybox");
    RenderSettings::skybox->path = "materials/Test.json";
    RenderSettings::skybox->SetColor("_Tint", {0.25f, 0.25f, 0.25f, 1});
    Json signals = DumpWorld(world_)["signals"];
    EXPECT_EQ(signals["RenderSettings.fog"], true);
    EXPECT_EQ(signals["RenderSettings.fogDensity"], Codec<float>::Encode(0.004f));
    // Nothing above sets fogMode, so this also pins the default that Reset leaves.
    EXPECT_EQ(signals["RenderSettings.fogMode"], "ExponentialSquared");
    // The sky is dumped by its asset path, not by the name "Skybox" given to the constructor.
    EXPECT_EQ(signals["RenderSettings.skybox"], "materials/Test.json");
    EXPECT_EQ(signals["RenderSettings.skyboxTint"], Codec<Color>::Encode({0.25f, 0.25f, 0.25f, 1}));
}

TEST_F(Settings, SunIsTheBrightestEnabledDirectionalLight) {
    EXPECT_EQ(Light::sun(), nullptr);
    // Neither light is given a type, so the test relies on a new Light being directional.
    auto* dim = GameObject::Create("Dim")->AddComponent<Light>();
    dim->intensity = 0.3f;
    auto* bright = GameObject::Create("Bright")->AddComponent<Light>();
    bright->intensity = 0.9f;
    EXPECT_EQ(Light::sun(), bright);
    // The brighter light still exists with its 0.9, but a disabled one is passed over and 0.3
    // wins.
    bright->SetEnabled(false);
    EXPECT_EQ(Light::sun(), dim);
    // The light shines along its object's forward.
    dim->transform()->SetRotation(Math::Euler(90, 0, 0));
    // A pitch of 90 degrees turns forward straight down, hence y near -1, with a tolerance for
    // rounding in the rotation.
    Vector3 d = dim->direction();
    EXPECT_NEAR(d.y, -1, 1e-5f);
}

}  // namespace
