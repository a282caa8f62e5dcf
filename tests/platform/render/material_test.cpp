// Materials from files and in code, and the renderer's own copy against the shared asset.
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_render_settings.h"

using namespace engine;

namespace {

// Checks Material from three sides: loaded from JSON, filled in by code, and held by a
// MeshRenderer. Loading through the cache gives one object per path, so the cache is cleared
// around such tests, or a colour changed in one could show up in another. Bad input must end in a
// DataError whose text names the file. On the renderer, sharedMaterial() gives the common object
// until material() is called, which swaps in a copy of the renderer's own.
TEST(Material, LoadsShaderColoursAndCachesByPath) {
    ClearAssetCache();
    auto sky = LoadAssetCached<Material>("materials/Sky.json");
    EXPECT_EQ(sky->shader, "Skybox");
    EXPECT_EQ(sky->name, "Sky");
    EXPECT_TRUE(sky->HasProperty("_Tint"));
    EXPECT_FALSE(sky->HasProperty("_Color"));
    EXPECT_EQ(sky->GetColor("_Tint"), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The same path is the same material: a change through one reference shows in all.
    auto again = LoadAssetCached<Material>("materials/Sky.json");
    EXPECT_EQ(again.get(), sky.get());
    sky->SetColor("_Tint", {0, 0, 0, 1});
    EXPECT_EQ(again->GetColor("_Tint"), (Color{0, 0, 0, 1}));
    ClearAssetCache();
}

TEST(Material, ColoursAndFloatsSetInCode) {
    Material m;
    EXPECT_EQ(m.shader, "Standard");
    EXPECT_FALSE(m.HasProperty("_Tint"));
    EXPECT_EQ(m.GetColor("_Tint"), (Color{1, 1, 1, 1}));  // a missing colour reads white
    uint64_t v = m.version();
    m.SetColor("_Tint", {0.2f, 0.3f, 0.4f, 1});
    EXPECT_TRUE(m.HasProperty("_Tint"));
    EXPECT_EQ(m.GetColor("_Tint"), (Color{0.2f, 0.3f, 0.4f, 1}));
    // Asks for growth and not for a step of one, so a setter may raise the version by more.
    EXPECT_GT(m.version(), v);
    m.SetColor(Color{1, 0, 0, 1});
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0, 0, 1}));
    m.SetFloat("_Glossiness", 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    // True for a Standard material although the test sets no texture.
    EXPECT_TRUE(m.HasProperty("_MainTex"));
}

// One faulty material: the JSON text and the pieces of text its error must contain. name becomes
// part of the test's name, so it must be unique and use letters, digits or underscores.
struct BadMaterial {
    const char* name;
    const char* json;
    const char* field;
    const char* message;
};

class BadMaterialFile : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(BadMaterialFile, ErrorNamesFileAndField) {
    const BadMaterial& c = GetParam();
    try {
        // The JSON is passed in directly; the path is there for the message to quote. Only
        // DataError is caught, so any other exception fails the case.
        Material::FromJson(Json::parse(c.json), "materials/Bad.json");
        FAIL() << "no error for " << c.json;
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("materials/Bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find(c.field), std::string::npos) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
}

// Fields inside colors and floats are given as dotted paths, such as colors._Color. MissingTexture
// relies on textures/none.png not existing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaterialFile,
    ::testing::Values(
        BadMaterial{"NotAnObject", "[1, 2]", "", "one object"},
        BadMaterial{"UnknownShader", R"({"shader": "Glass"})", "shader", "unknown shader \"Glass\""},
        BadMaterial{"BadColour", R"({"colors": {"_Color": [1, "x", 0]}})", "colors._Color", "numbers"},
        BadMaterial{"BadHexColour", R"({"colors": {"_Tint": "#12"}})", "colors._Tint", "#rrggbb"},
        BadMaterial{"ColoursNotAnObject", R"({"colors": [1, 1, 1]})", "colors", "expected"},
        BadMaterial{"BadFloat", R"({"floats": {"_Glossiness": "high"}})", "floats._Glossiness", "expected"},
        BadMaterial{"MissingTexture", R"({"mainTexture": "textures/none.png"})", "mainTexture",
                    "cannot read"},
        BadMaterial{"UnknownKey", R"({"colour": {}})", "colour", "unknown key"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Material, MissingFileIsADataErrorNamingIt) {
    try {
        Material::LoadAsset("materials/NoSuchMaterial.json");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("materials/NoSuchMaterial.json"), std::string::npos);
    }
}

// Two renderers on one material, to tell a change seen by both from a change seen by one. world_
// comes first among the members, so it is there before SetUp creates objects and is destroyed
// after asset_.
class RendererMaterial : public ::testing::Test {
protected:
    void SetUp() override {
        asset_ = std::make_shared<Material>();
        // Set by hand, as this material comes from no file; the copy's path is built from it.
        asset_->path = "materials/Shared.json";
        asset_->SetColor("_Color", {0, 1, 0, 1});
        a_ = GameObject::Create("A")->AddComponent<MeshRenderer>();
        b_ = GameObject::Create("B")->AddComponent<MeshRenderer>();
        a_->SetSharedMaterial(asset_);
        b_->SetSharedMaterial(asset_);
    }
    World world_;
    std::shared_ptr<Material> asset_;
    MeshRenderer* a_ = nullptr;
    MeshRenderer* b_ = nullptr;
};

TEST_F(RendererMaterial, OwnCopyIsMadeOnceAndChangesNothingElse) {
    EXPECT_FALSE(a_->hasInstanceMaterial());
    std::shared_ptr<Material> own = a_->material();
    // The first material() call makes the copy, so hasInstanceMaterial() has to be checked before
    // it.
    EXPECT_NE(own.get(), asset_.get());
    EXPECT_EQ(a_->material().get(), own.get());  // kept from then on
    EXPECT_EQ(a_->sharedMaterial().get(), own.get());
    own->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(asset_->GetColor("_Color"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(b_->sharedMaterial()->GetColor("_Color"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(own->path, "materials/Shared.json (Instance)");
    // The copy keeps what the asset had.
    EXPECT_EQ(own->shader, asset_->shader);
}

TEST_F(RendererMaterial, SharedMaterialChangesReachEveryUser) {
    b_->sharedMaterial()->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(a_->sharedMaterial()->GetColor("_Color"), (Color{0, 0, 1, 1}));
    // Setting a shared material again drops the own copy.
    a_->material();
    // The call above is made for its effect alone: it gives a_ an own copy for this line to drop.
    a_->SetSharedMaterial(asset_);
    EXPECT_FALSE(a_->hasInstanceMaterial());
    EXPECT_EQ(a_->sharedMaterial().get(), asset_.get());
}

TEST(RendererMaterialNone, OwnMaterialWithoutAnyIsANewStandardOne) {
    World world;
    auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    // Asked before material(), because that call fills the empty place and leaves one entry in
    // materials.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->material()->shader, "Standard");
    EXPECT_EQ(r->materials.size(), 1u);
}

// The dump shows each material's current colours, not only its path.
TEST(RendererMaterialDump, DumpShowsMaterialPropertiesAsTheyAreNow) {
    World world;
    Json scene = Json::parse(R"({"objects": [{"name": "Rock", "components": [
        {"type": "MeshRenderer", "mesh": "Sphere", "radius": 2, "materials": ["materials/Rock.json"]}]}]})");
    world.LoadSceneFromJson("MaterialDump", scene);
    auto* r = GameObject::Find("Rock")->GetComponent<MeshRenderer>();
    // Changes the renderer's own copy after loading, so the dump can show this colour only by
    // reading the live material.
    r->material()->SetColor("_Color", {0.1f, 0.2f, 0.3f, 1});
    Json dumped = EncodeComponent(*r);
    EXPECT_EQ(dumped["mesh"], "Sphere");
    EXPECT_EQ(dumped["materials"][0], "materials/Rock.json (Instance)");
    // Goes through the codec so that the test need not spell out how a colour is written in JSON.
    EXPECT_EQ(dumped["materialProperties"][0]["colors"]["_Color"],
              Codec<Color>::Encode({0.1f, 0.2f, 0.3f, 1}));
    EXPECT_GT(dumped["triangles"].get<int>(), 0);
    ClearAssetCache();
}

}  // namespace
