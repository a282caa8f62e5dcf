// Models from .glb files built in the test: what the loader reads and turns into the
// engine's frame, the damaged files it refuses, binding a skin to bones, drawing skinned and
// instanced models on the GPU, and the shadow map against the low-quality blobs.
#include "platform/render/model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_data.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_mesh_renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture.h"
#include "tests/platform/render/glb_fixture.h"
#include "tests/platform/render/offscreen_context.h"

using namespace engine;
using render_test::GlbOptions;
using render_test::MakeBarGlb;

namespace {

std::shared_ptr<Model> Load(const GlbOptions& o = {}) {
    auto model = Model::FromGlb(MakeBarGlb(o), "models/Bar.glb");
    model->path = "models/Bar.glb";
    return model;
}

// --- reading -------------------------------------------------------------------------------

TEST(ModelLoad, SkinJointsMaterialAndMirroredAxes) {
    auto model = Load();
    ASSERT_EQ(model->parts().size(), 1u);
    const Mesh& m = model->parts()[0].mesh;
    EXPECT_TRUE(model->parts()[0].skinned);
    EXPECT_EQ(m.triangleCount(), 24);
    ASSERT_EQ(model->joints().size(), 2u);
    EXPECT_EQ(model->joints()[0].name, "root");
    EXPECT_EQ(model->joints()[1].parent, 0);
    // The file's +x is the engine's -x; y and z stay.
    EXPECT_NEAR(m.boundsMin().x, -0.7f, 1e-5f);
    EXPECT_NEAR(m.boundsMax().x, -0.3f, 1e-5f);
    EXPECT_NEAR(m.boundsMax().z, 2.0f, 1e-5f);
    // Every face still looks outwards: the engine's front (clockwise, left-handed) agrees with
    // the stored normals once the corners are reversed.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]],
                      &c = m.positions[m.indices[i + 2]];
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), m.normals[m.indices[i]]), 0) << "triangle " << i / 3;
    }
    // Vertices of the far box move with the tip joint, whose bind place is mirrored too.
    EXPECT_EQ(m.joints.back()[0], 1);
    EXPECT_NEAR(glm::inverse(model->joints()[1].inverseBind)[3].z, 1.0f, 1e-5f);
    ASSERT_EQ(model->materials().size(), 1u);
    Color c = model->materials()[0]->GetColor("_Color");
    EXPECT_NEAR(c.r, 0.8f, 1e-5f);
    EXPECT_NEAR(c.g, 0.3f, 1e-5f);
}

TEST(ModelLoad, IndexWidthsAndUnindexedFilesReadAlike) {
    auto reference = Load();
    for (int bytes : {0, 1, 4}) {
        GlbOptions o;
        o.indexBytes = bytes;
        o.withUvs = bytes != 4;
        o.withNormals = bytes != 1;  // normals made from the faces
        auto model = Load(o);
        const Mesh& m = model->parts()[0].mesh;
        EXPECT_EQ(m.triangleCount(), 24) << bytes;
        EXPECT_NEAR(m.boundsMin().x, -0.7f, 1e-5f) << bytes;
        ASSERT_EQ(m.normals.size(), m.positions.size()) << bytes;
        ASSERT_EQ(m.uvs.size(), m.positions.size()) << bytes;
        // Same faces facing the same way.
        const Vector3 &a = m.positions[m.indices[0]], &b = m.positions[m.indices[1]],
                      &c = m.positions[m.indices[2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m.normals[m.indices[0]]), 0) << bytes;
    }
}

TEST(ModelLoad, StaticModelHasNoSkinAndKeepsItsNodePlace) {
    GlbOptions o;
    o.skinned = false;
    auto model = Load(o);
    EXPECT_FALSE(model->hasSkin());
    EXPECT_FALSE(model->parts()[0].skinned);
    EXPECT_NEAR(model->boundsMax().z, 2.0f, 1e-5f);
}

// Every damaged file is one DataError naming the file; none crashes.
TEST(ModelLoad, DamagedFilesAreDataErrorsNamingTheFile) {
    auto good = MakeBarGlb();
    auto truncated = good;
    truncated.resize(good.size() / 2);
    auto badMagic = good;
    badMagic[0] = 'x';
    auto flipped = good;
    for (size_t i = 24; i < flipped.size(); i += 7) flipped[i] ^= 0x5a;
    GlbOptions outOfRange;
    outOfRange.indexOffset = 1000;
    GlbOptions lines;
    lines.mode = 1;
    // An accessor that claims more entries than its buffer holds.
    render_test::GlbBuilder b;
    float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    int acc = b.Accessor(b.View(p, sizeof p), 5126, 300, "VEC3");
    b.gltf["meshes"] = nlohmann::json::array({{{"primitives", {{{"attributes", {{"POSITION", acc}}}}}}}});
    b.gltf["nodes"] = nlohmann::json::array({{{"mesh", 0}}});
    auto overlong = b.Finish();
    render_test::GlbBuilder empty;
    empty.View(p, sizeof p);
    auto noMesh = empty.Finish();

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"truncated", truncated, "glTF"},
        {"bad magic", badMagic, "glTF"},
        {"scrambled", flipped, "Bar.glb"},
        {"index out of range", MakeBarGlb(outOfRange), "index"},
        {"lines", MakeBarGlb(lines), "not triangles"},
        {"accessor past its buffer", overlong, "past the end"},
        {"no mesh", noMesh, "no mesh"},
    };
    for (const Case& c : cases) {
        try {
            Model::FromGlb(c.bytes, "models/Bar.glb");
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("models/Bar.glb"), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
        }
    }
}

// A triangle whose material draws an embedded image, the image's bytes in buffer view
// `imageView` (its bytes, offset and length as `edit` leaves them).
std::vector<uint8_t> TexturedTriangleGlb(const std::vector<uint8_t>& png,
                                         const std::function<void(nlohmann::json&)>& edit = {}) {
    render_test::GlbBuilder b;
    float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    float uv[6] = {0, 0, 1, 0, 0, 1};
    int pos = b.Accessor(b.View(p, sizeof p), 5126, 3, "VEC3");
    int tex = b.Accessor(b.View(uv, sizeof uv), 5126, 3, "VEC2");
    int image = b.View(png.data(), png.size());
    nlohmann::json primitive = {{"attributes", {{"POSITION", pos}, {"TEXCOORD_0", tex}}}, {"material", 0}};
    b.gltf["meshes"] = nlohmann::json::array({{{"primitives", nlohmann::json::array({primitive})}}});
    b.gltf["nodes"] = nlohmann::json::array({{{"mesh", 0}}});
    b.gltf["materials"] =
        nlohmann::json::array({{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}});
    b.gltf["textures"] = nlohmann::json::array({{{"source", 0}}});
    b.gltf["images"] = nlohmann::json::array({{{"bufferView", image}, {"mimeType", "image/png"}}});
    if (edit) edit(b.gltf);
    return b.Finish();
}

std::vector<uint8_t> TwoPixelPng() {
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    auto file =
        std::filesystem::temp_directory_path() / ("two_pixels_" + std::to_string(::getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(WritePng(file.string(), rgba, 2, 1, error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

TEST(ModelLoad, AnEmbeddedImageBecomesTheMaterialsTexture) {
    auto model = Model::FromGlb(TexturedTriangleGlb(TwoPixelPng()), "models/Tri.glb");
    ASSERT_EQ(model->materials().size(), 1u);
    auto texture = model->materials()[0]->mainTexture;
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->width(), 2);
    ASSERT_EQ(texture->height(), 1);
    EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

// A run with no window never asks for pixels, so none are decoded: the size comes from the
// header, the picture from the first pixel asked for.
TEST(TextureDecoding, WaitsForTheFirstPixelAskedFor) {
    auto model = Model::FromGlb(TexturedTriangleGlb(TwoPixelPng()), "models/Tri.glb");
    auto texture = model->materials()[0]->mainTexture;
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->decoded());
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    const uint64_t version = texture->version();
    EXPECT_EQ(texture->GetPixel(1, 0), (Color{0, 0, 1, 128 / 255.0f}));
    EXPECT_TRUE(texture->decoded());
    EXPECT_EQ(texture->version(), version);  // an upload made before stays good
    EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    // Given back once uploaded, the pixels decode again from the kept bytes, the same.
    const Color average = texture->averageColor();
    texture->ReleasePixels();
    EXPECT_FALSE(texture->decoded());
    EXPECT_EQ(texture->averageColor(), average);
    EXPECT_FALSE(texture->decoded());  // the mean colour needs no pixels
    EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_EQ(texture->version(), version);
    // One made in code has nothing to decode from: it keeps its pixels.
    auto made = Texture2D::Create(1, 1, {1, 2, 3, 4});
    made->ReleasePixels();
    EXPECT_TRUE(made->decoded());
    EXPECT_EQ(made->pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

// A picture whose header is sound but whose body is cut off loads (its size known); asked
// for its pixels it reads as plain white of that size, with one log line naming it.
TEST(TextureDecoding, ADamagedBodyReadsAsPlainWhiteOfItsSizeAndIsLoggedOnce) {
    auto png = TwoPixelPng();
    png.resize(33);  // the signature and the header chunk only
    std::string why;
    auto texture = Texture2D::Decode(png.data(), png.size(), why, "models/Cut.glb image 0");
    ASSERT_TRUE(texture) << why;
    LogCapture log;
    EXPECT_EQ(texture->pixels(), std::vector<uint8_t>(8, 255));
    EXPECT_EQ(texture->pixels().size(), 8u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("models/Cut.glb image 0")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("cannot be decoded")) << log.Lines()[0];
}

// Image, buffer view and accessor ranges are checked against the buffer before anything is
// decoded: an image whose buffer view started past its buffer once crashed in the decoder.
TEST(ModelLoad, RangesPastTheBufferAreRefusedBeforeDecoding) {
    const auto png = TwoPixelPng();
    auto view = [](size_t index, const char* key, nlohmann::json value) {
        return [=](nlohmann::json& g) { g["bufferViews"][index][key] = value; };
    };
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        const char* says;
    };
    const Case cases[] = {
        {"image view at 10^5", view(2, "byteOffset", 100000), "reaches past the end of its buffer"},
        {"image view at 2^40", view(2, "byteOffset", 1ull << 40), "reaches past the end of its buffer"},
        {"image view at 2^63", view(2, "byteOffset", 1ull << 63), "Bar.glb"},
        {"image view too long", view(2, "byteLength", 1ull << 62), "reaches past the end of its buffer"},
        {"unused view past the end",
         [](nlohmann::json& g) {
             g["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 4}, {"byteLength", 1 << 20}});
         },
         "bufferViews: buffer view 3"},
        {"accessor counting 2^62 entries", [](nlohmann::json& g) { g["accessors"][1]["count"] = 1ull << 62; },
         "accessors[1]: accessor 1 reaches past the end"},
        {"accessor offset past its view",
         [](nlohmann::json& g) { g["accessors"][0]["byteOffset"] = 1ull << 40; },
         "accessor 0 reaches past the end"},
        {"image that is no picture", [](nlohmann::json& g) { g["images"][0]["bufferView"] = 0; },
         "image 0 could not be decoded"},
    };
    for (const Case& c : cases) {
        try {
            Model::FromGlb(TexturedTriangleGlb(png, c.edit), "models/Bar.glb");
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("models/Bar.glb"), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
        }
    }
}

// A picture larger than any texture (a damaged header asking for gigabytes) is refused from
// its header, before the decoder asks for the memory.
TEST(ModelLoad, AnImageLargerThanATextureIsRefusedFromItsHeader) {
    auto png = TwoPixelPng();
    // The width in the IHDR chunk (bytes 16..19, big-endian); the chunk's CRC no longer
    // matches, which the size check comes before.
    png[16] = 0x00;
    png[17] = 0x01;
    png[18] = 0x00;
    png[19] = 0x00;
    std::string why;
    EXPECT_EQ(Texture2D::Decode(png.data(), png.size(), why), nullptr);
    EXPECT_NE(why.find("65536x1 pixels is larger than a texture may be"), std::string::npos) << why;
}

// --- binding --------------------------------------------------------------------------------

class SkinBinding : public ::testing::Test {
protected:
    World world_;
    // A creature object with root -> tip bones (and a marker with a collider-like component).
    GameObject* MakeCreature(const std::string& tipName = "tip") {
        auto* creature = GameObject::Create("Bar");
        auto* root = GameObject::Create("root");
        root->transform()->SetParent(creature->transform(), false);
        auto* tip = GameObject::Create(tipName);
        tip->transform()->SetParent(root->transform(), false);
        tip->transform()->SetLocalPosition(Vector3(0, 0, 1));
        return creature;
    }
    SkinnedMeshRenderer* AddSkin(GameObject* creature, std::shared_ptr<Model> model) {
        auto* r = creature->AddComponent<SkinnedMeshRenderer>();
        r->mesh = std::move(model);
        r->rootBone = creature->transform()->Find("root");
        return r;
    }
};

TEST_F(SkinBinding, JointsFindTheirBonesAndFollowThem) {
    auto* creature = MakeCreature();
    auto* r = AddSkin(creature, Load());
    r->Bind();
    ASSERT_EQ(r->bones().size(), 2u);
    EXPECT_EQ(r->bones()[1]->gameObject()->name, "tip");
    // Bend the tip a quarter turn: the joint matrix carries a tip vertex round with it.
    Transform* tip = creature->transform()->Find("root/tip");
    tip->SetLocalRotation(Math::Euler(Vector3(0, 90, 0)));
    std::vector<render_detail::DrawEntry> entries;
    r->CollectDraws(entries);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_NE(entries[0].joints, nullptr);
    Vector3 bindTip(0, 0, 2);  // the bar's far end, on the axis
    Vector3 moved = Vector3((*entries[0].joints)[1] * glm::vec4(bindTip, 1));
    EXPECT_NEAR(moved.z, 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(moved.x), 1.0f, 1e-4f);
    // Bounds hold the bent bar.
    EXPECT_GE(entries[0].boundsCenter.x + entries[0].boundsExtents.x, std::max(moved.x, 0.0f) - 1e-4f);
}

TEST_F(SkinBinding, MismatchesNameTheFileAndTheBone) {
    struct Case {
        const char* name;
        std::function<void(GameObject*&, std::shared_ptr<Model>&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"joint without a bone",
         [&](GameObject*& c, std::shared_ptr<Model>& m) {
             c = MakeCreature("tail");
             m = Load();
         },
         "\"tip\""},
        {"bone without a joint",
         [&](GameObject*& c, std::shared_ptr<Model>& m) {
             c = MakeCreature();
             GameObject::Create("jaw")->transform()->SetParent(c->transform()->Find("root/tip"), false);
             m = Load();
         },
         "\"jaw\""},
        {"no skin",
         [&](GameObject*& c, std::shared_ptr<Model>& m) {
             c = MakeCreature();
             GlbOptions o;
             o.skinned = false;
             m = Load(o);
         },
         "no skin"},
    };
    for (const Case& c : cases) {
        GameObject* creature = nullptr;
        std::shared_ptr<Model> model;
        c.make(creature, model);
        auto* r = AddSkin(creature, model);
        try {
            r->Bind();
            ADD_FAILURE() << c.name << ": bound";
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("models/Bar.glb"), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
        }
        // Drawing the same renderer logs the fault once and draws nothing.
        LogCapture log;
        std::vector<render_detail::DrawEntry> entries;
        r->CollectDraws(entries);
        r->CollectDraws(entries);
        EXPECT_TRUE(entries.empty()) << c.name;
        EXPECT_EQ(log.Lines().size(), 1u) << c.name;
        Destroy(creature);
        world_.Step(0.02f);
    }
}

// --- scatter ------------------------------------------------------------------------------

// The shipped creatures get their two lighter meshes for the distance: about the shares
// asked for, the same box, and every vertex one of the full mesh's own (place and skin), so
// a far creature keeps its shape and bends with its bones.
TEST(ModelLod, ShippedCreaturesGetLighterMeshesMadeOfTheirOwnVertices) {
    for (const char* name : {"dilo", "lion", "sailback", "clubtail", "rex"}) {
        SCOPED_TRACE(name);
        std::string file = std::string("models/") + name + ".glb";
        std::ifstream in(std::string(SAURHUNT_ASSETS_DIR) + "/" + file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        auto model = Model::FromGlb(bytes, file);
        int withLods = 0;
        for (const Model::Part& part : model->parts()) {
            const Mesh& full = part.mesh;
            if (!part.skinned || full.triangleCount() < Model::kLodMinTriangles) {
                EXPECT_TRUE(part.lods.empty());
                continue;
            }
            ++withLods;
            ASSERT_EQ(part.lods.size(), 2u);
            float span = glm::length(full.boundsMax() - full.boundsMin());
            int previous = full.triangleCount();
            const float shares[] = {0.45f, 0.2f};
            for (size_t k = 0; k < part.lods.size(); ++k) {
                const Mesh& lod = part.lods[k];
                EXPECT_GE(lod.triangleCount(), static_cast<int>(full.triangleCount() * shares[k]));
                EXPECT_LE(lod.triangleCount(), static_cast<int>(full.triangleCount() * (shares[k] + 0.15f)));
                EXPECT_LT(lod.triangleCount(), previous);
                previous = lod.triangleCount();
                EXPECT_LT(glm::length(lod.boundsMin() - full.boundsMin()), 0.08f * span);
                EXPECT_LT(glm::length(lod.boundsMax() - full.boundsMax()), 0.08f * span);
                ASSERT_EQ(lod.normals.size(), lod.positions.size());
                ASSERT_EQ(lod.uvs.size(), lod.positions.size());
                ASSERT_EQ(lod.joints.size(), lod.positions.size());
                ASSERT_EQ(lod.weights.size(), lod.positions.size());
                int strays = 0;
                for (size_t i = 0; i < lod.positions.size(); ++i) {
                    bool found = false;
                    for (size_t j = 0; j < full.positions.size() && !found; ++j)
                        found = lod.positions[i] == full.positions[j] && lod.joints[i] == full.joints[j] &&
                                lod.weights[i] == full.weights[j];
                    strays += found ? 0 : 1;
                }
                EXPECT_EQ(strays, 0);
                for (uint32_t index : lod.indices) ASSERT_LT(index, lod.positions.size());
            }
        }
        EXPECT_GE(withLods, 1);
    }
}

// The shipped forest and jungle: trees and cliffs have two lighter versions, bushes and
// stones one, each of fewer triangles than the last, the same parts and about the same box,
// taking over farther and farther out.
TEST(ModelLod, ShippedSceneryHasLighterVersionsOfTheSameShape) {
    int trees = 0;
    for (const char* scene : {"scenes/gameplay/forest.json", "scenes/gameplay/jungle.json"}) {
        Json root = Assets::ReadJson(scene);
        for (const Json& child : root.at("children")) {
            const std::string name = child.at("name").get<std::string>();
            SCOPED_TRACE(name);
            const Json& r = child.at("components").at(0);
            bool tree = name.rfind("conifer", 0) == 0 || name.rfind("broadleaf", 0) == 0 ||
                        name.rfind("palm", 0) == 0 || name.rfind("jungle_tree", 0) == 0 ||
                        name.rfind("cliff", 0) == 0;
            if (!r.contains("lodMeshes")) {
                EXPECT_FALSE(tree);
                continue;
            }
            trees += tree ? 1 : 0;
            const Json& meshes = r.at("lodMeshes");
            const Json& steps = r.at("lodDistances");
            ASSERT_EQ(meshes.size(), steps.size());
            EXPECT_EQ(meshes.size(), tree ? 2u : 1u);
            auto full = LoadAssetCached<Model>(r.at("mesh").get<std::string>());
            float span = glm::length(full->boundsMax() - full->boundsMin());
            int previous = full->triangleCount();
            float farther = 0;
            for (size_t k = 0; k < meshes.size(); ++k) {
                auto lod = LoadAssetCached<Model>(meshes[k].get<std::string>());
                EXPECT_EQ(lod->parts().size(), full->parts().size());
                EXPECT_LT(lod->triangleCount(), previous);
                previous = lod->triangleCount();
                EXPECT_LT(glm::length(lod->boundsMin() - full->boundsMin()), 0.15f * span);
                EXPECT_LT(glm::length(lod->boundsMax() - full->boundsMax()), 0.15f * span);
                EXPECT_GT(steps[k].get<float>(), farther);
                farther = steps[k].get<float>();
            }
        }
    }
    EXPECT_EQ(trees,
              2 + 2 + 4 + 2 + 1);  // conifers, broadleaves, cliffs (both scenes), palms, the jungle tree
}

// A damaged model's NaN places or texture coordinates make no lighter mesh that points past
// its vertices (and, under the sanitizers, no float turned into an integer it cannot be).
TEST(ModelLod, NotANumberInTheMeshGivesAValidLighterMesh) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Mesh mesh;
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 8), z = static_cast<float>(i / 8);
        mesh.positions.push_back(i == 5 ? Vector3(nan, 0, nan) : Vector3(x, std::sin(x + z), z));
        mesh.normals.push_back(Vector3(0, 1, 0));
        mesh.uvs.push_back(i == 9 ? Vector2(nan, nan) : Vector2(x / 8, z / 5));
    }
    for (uint32_t z = 0; z < 4; ++z)
        for (uint32_t x = 0; x < 7; ++x) {
            const uint32_t a = z * 8 + x;
            mesh.indices.insert(mesh.indices.end(), {a, a + 8, a + 1, a + 1, a + 8, a + 9});
        }
    const Mesh lod = Simplified(mesh, 0.45f);
    EXPECT_LE(lod.triangleCount(), mesh.triangleCount());
    for (uint32_t index : lod.indices) ASSERT_LT(index, lod.positions.size());
}

TEST(InstancedScatter, CopiesAreRepeatableKeepClearAndStandOnTheTerrain) {
    World world;
    auto* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(-50, 2, -50));
    ground->AddComponent<Terrain>()->terrainData = TerrainData::Hills(Vector3(100, 10, 100), 33, 3, 40, 2);
    GlbOptions o;
    o.skinned = false;
    auto model = Load(o);
    auto make = [&](int seed) {
        auto* go = GameObject::Create("Trees");
        auto* r = go->AddComponent<InstancedMeshRenderer>();
        r->mesh = model;
        r->scatterCount = 500;
        r->scatterSeed = seed;
        r->scatterArea = {90, 90};
        r->clearRadius = 10;
        return r;
    };
    auto* a = make(4);
    auto* b = make(4);
    auto* c = make(5);
    ASSERT_EQ(a->copies().size(), 500u);
    EXPECT_EQ(a->copies(), b->copies());
    EXPECT_NE(a->copies(), c->copies());
    Terrain* terrain = ground->GetComponent<Terrain>();
    for (const glm::mat4& m : a->copies()) {
        Vector3 p(m[3]);
        ASSERT_GE(p.x * p.x + p.z * p.z, 100.0f - 1e-3f);
        ASSERT_NEAR(p.y, 2 + terrain->SampleHeight(p), 1e-3f);
    }
    // Drawn as patches: far fewer entries than copies, and every copy in one of them.
    std::vector<render_detail::DrawEntry> entries;
    a->CollectDraws(entries);
    int total = 0;
    for (const auto& e : entries) total += e.instanceCount;
    EXPECT_EQ(total, 500);
    EXPECT_LE(entries.size(), 16u);
}

// --- on the GPU -----------------------------------------------------------------------------

constexpr int kW = 320, kH = 180;

class ModelDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        context_ = new render_test::OffscreenContext();
        if (!context_->Open(kW, kH, error_)) {
            delete context_;
            context_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }
    void SetUp() override {
        if (!context_) GTEST_SKIP() << "no GL context can be made here: " << error_;
        RenderSettings::Reset();
        RenderSettings::SetQuality(RenderQuality::High);
        render_ = &world_.GetSystem<RenderSystem>();
        ASSERT_TRUE(render_->InitGL(error_)) << error_;
        render_->SetViewport(kW, kH);
    }
    void TearDown() override { RenderSettings::SetQuality(RenderQuality::High); }

    Camera* AddCamera(const Vector3& at, const Vector3& lookAt, float sunYaw = 20) {
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition(at);
        go->transform()->LookAt(lookAt);
        auto* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Math::Euler(60, sunYaw, 0));
        sun->AddComponent<Light>()->color = {1, 1, 1, 1};
        return go->AddComponent<Camera>();
    }
    // Share of pixels in a column band whose colour is near `c`.
    std::vector<uint8_t> Frame() {
        world_.Step(1.0f / 60);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render_->ReadPixels(rgba, w, h));
        return rgba;
    }
    static Vector3 At(const std::vector<uint8_t>& f, int x, int y) {
        const uint8_t* p = &f[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        return Vector3(p[0], p[1], p[2]) / 255.0f;
    }
    static bool Reddish(const Vector3& c) { return c.x > 0.4f && c.x > c.y * 1.6f && c.x > c.z * 1.6f; }

    World world_;
    RenderSystem* render_ = nullptr;
    static render_test::OffscreenContext* context_;
    static std::string error_;
};
render_test::OffscreenContext* ModelDraw::context_ = nullptr;
std::string ModelDraw::error_;

// Seen from above, the bar lies along +z; bending the tip bone to the side moves the far
// half of the drawn body there.
TEST_F(ModelDraw, SkinnedBodyFollowsItsBones) {
    Camera* camera = AddCamera(Vector3(0, 8, 1), Vector3(0, 0, 1.01f));
    (void)camera;
    auto* creature = GameObject::Create("Bar");
    auto* root = GameObject::Create("root");
    root->transform()->SetParent(creature->transform(), false);
    auto* tip = GameObject::Create("tip");
    tip->transform()->SetParent(root->transform(), false);
    tip->transform()->SetLocalPosition(Vector3(0, 0, 1));
    auto* r = creature->AddComponent<SkinnedMeshRenderer>();
    r->mesh = Load();
    r->rootBone = root->transform();
    auto red = std::make_shared<Material>("Unlit");
    red->SetColor("_Color", {0.9f, 0.1f, 0.1f, 1});
    r->SetMaterialField(red);

    auto countRed = [&](const std::vector<uint8_t>& f, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Reddish(At(f, x, y)) ? 1 : 0;
        return n;
    };
    Vector3 farEnd = Vector3(-0.5f, 0, 1.8f);  // on the tip's half, unbent
    Vector3 s = camera->WorldToScreenPoint(farEnd);
    int fx = static_cast<int>(s.x), fy = kH - 1 - static_cast<int>(s.y);
    auto straight = Frame();
    EXPECT_GT(countRed(straight, fx - 3, fx + 4, fy - 3, fy + 4), 30) << "the tip's box is drawn";
    tip->transform()->SetLocalRotation(Math::Euler(Vector3(0, 90, 0)));
    auto bent = Frame();
    EXPECT_LT(countRed(bent, fx - 3, fx + 4, fy - 3, fy + 4), 5) << "and leaves with its bone";
    EXPECT_EQ(render_->lastFrame().drawCalls, 3);  // the body, its shadow and the sky
}

TEST_F(ModelDraw, ThousandsOfCopiesInAFewCalls) {
    AddCamera(Vector3(0, 45, -45), Vector3(0, 0, 0));  // the whole area in view
    GlbOptions o;
    o.skinned = false;
    auto* go = GameObject::Create("Trees");
    auto* r = go->AddComponent<InstancedMeshRenderer>();
    r->mesh = Load(o);
    r->scatterCount = 3000;
    r->scatterArea = {60, 60};
    r->onTerrain = false;
    r->cellSize = 30;
    Frame();
    const auto& stats = render_->lastFrame();
    EXPECT_EQ(stats.instances, 3000);
    // Four patches, each drawn once in view and once into the shadow map, and the sky.
    EXPECT_LE(stats.drawCalls, 9);
    EXPECT_GE(stats.triangles, 3000 * 24);
}

// Copies of scenery are culled one by one: of two copies in one patch, the one behind the
// camera is neither drawn nor cast into the shadow map.
TEST_F(ModelDraw, CopiesOutOfViewAreLeftOut) {
    AddCamera(Vector3(0, 6, -12), Vector3(0, 0, 0));
    GlbOptions o;
    o.skinned = false;
    auto* r = GameObject::Create("Trees")->AddComponent<InstancedMeshRenderer>();
    r->mesh = Load(o);
    r->instances = {InstanceRecord{Vector3(0), Vector3(0), Vector3(1)},
                    InstanceRecord{Vector3(0, 0, -40), Vector3(0), Vector3(1)}};
    r->onTerrain = false;
    Frame();
    const auto& stats = render_->lastFrame();
    EXPECT_EQ(stats.instances, 1);
    EXPECT_EQ(stats.shadowCasters, 1);
}

// Copies past the lighter model's distance (times their scale) draw it instead, each by its
// own distance, and a part's copies from every patch go out in one draw per level of detail.
TEST_F(ModelDraw, FarCopiesDrawTheLighterModelInOneCallPerLevel) {
    RenderSettings::SetQuality(RenderQuality::Low);  // no shadow pass: the view's draws alone
    AddCamera(Vector3(0, 3, -8), Vector3(0, 0, 20));
    GlbOptions o;
    o.skinned = false;
    GlbOptions light = o;
    light.oneBox = true;
    auto* r = GameObject::Create("Trees")->AddComponent<InstancedMeshRenderer>();
    r->mesh = Load(o);  // 24 triangles
    r->lodMeshes = {Load(light)};
    r->lodDistances = {20};
    r->onTerrain = false;
    r->cellSize = 2;  // every copy a patch of its own
    for (float z : {0.0f, 3.0f, 6.0f, 40.0f, 44.0f, 48.0f})
        r->instances.push_back(InstanceRecord{Vector3(z * 0.1f, 0, z), Vector3(0), Vector3(1)});
    Frame();
    EXPECT_EQ(render_->lastFrame().instances, 6);
    EXPECT_EQ(render_->lastFrame().triangles, 3 * 24 + 3 * 12);
    EXPECT_EQ(render_->lastFrame().drawCalls, 2 + 1);  // one per level, and the sky
    // Bigger copies keep their detail farther out.
    for (size_t i = 3; i < 6; ++i) r->instances[i].scale = Vector3(3);
    Frame();
    EXPECT_EQ(render_->lastFrame().triangles, 6 * 24);
    EXPECT_EQ(render_->lastFrame().drawCalls, 1 + 1);
    // A lighter model without the part leaves the part as it is.
    r->lodMeshes = {nullptr};
    for (size_t i = 3; i < 6; ++i) r->instances[i].scale = Vector3(1);
    Frame();
    EXPECT_EQ(render_->lastFrame().triangles, 6 * 24);
}

// Small scenery (a sphere under about a unit) casts into the shadow map only near the
// camera; a big copy as far away still casts.
TEST_F(ModelDraw, SmallSceneryCastsOnlyNearTheCamera) {
    AddCamera(Vector3(0, 3, -8), Vector3(0, 0, 20));
    GlbOptions o;
    o.skinned = false;
    auto* r = GameObject::Create("Stones")->AddComponent<InstancedMeshRenderer>();
    r->mesh = Load(o);  // 24 triangles, a sphere of about 1 round it
    r->onTerrain = false;
    auto shadowTriangles = [&]() {
        RenderSettings::SetQuality(RenderQuality::High);
        Frame();
        int high = render_->lastFrame().triangles;
        RenderSettings::SetQuality(RenderQuality::Low);
        Frame();
        return high - render_->lastFrame().triangles;
    };
    r->instances = {InstanceRecord{Vector3(0, 0, 5), Vector3(0), Vector3(1)},
                    InstanceRecord{Vector3(0, 0, 45), Vector3(0), Vector3(1)}};
    EXPECT_EQ(shadowTriangles(), 24);
    r->instances[1].scale = Vector3(3);
    EXPECT_EQ(shadowTriangles(), 2 * 24);
}

// The shadow map gets only what throws a shadow into the view: a block in view and one out
// of sight towards the sun, not one behind the camera whose shadow falls away from the view.
TEST_F(ModelDraw, OnlyShadowsThatReachTheViewAreCast) {
    Camera* camera = AddCamera(Vector3(0, 12, -6), Vector3(0, 0, 0), 200);
    auto* floor = GameObject::Create("Floor")->AddComponent<MeshRenderer>();
    floor->mesh = PrimitiveType::Box;
    floor->size = Vector3(60, 0.2f, 60);
    floor->castShadows = false;
    Vector3 d = Light::sun()->direction();
    Vector3 ground(3, 0.1f, 2);
    Vector3 overhead = ground + d * ((15 - ground.y) / d.y);  // shadow lands on `ground`
    for (const Vector3& at : {Vector3(0, 4, 0), overhead, Vector3(0, 4, -30)}) {
        auto* block = GameObject::Create("Block")->AddComponent<MeshRenderer>();
        block->mesh = PrimitiveType::Box;
        block->size = Vector3(2, 0.5f, 2);
        block->transform()->SetPosition(at);
    }
    for (const Vector3& unseen : {overhead, Vector3(0, 4, -30)}) {
        Vector3 v = camera->WorldToViewportPoint(unseen);
        ASSERT_TRUE(v.z < 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) << "out of view";
    }
    Frame();
    EXPECT_EQ(render_->lastFrame().shadowCasters, 2);
}

// High quality: the sun's shadow map darkens a lit floor beside a raised block along the
// light; Low: no shadow map, and a plain object gets no blob.
TEST_F(ModelDraw, ShadowMapDarkensTheGroundOnlyAboveLow) {
    // The sun shines towards the camera, so the shadow falls on the near side of the block.
    Camera* camera = AddCamera(Vector3(0, 12, -6), Vector3(0, 0, 0), 200);
    auto* floor = GameObject::Create("Floor")->AddComponent<MeshRenderer>();
    floor->mesh = PrimitiveType::Box;
    floor->size = Vector3(30, 0.2f, 30);
    floor->castShadows = false;
    floor->material()->SetColor("_Color", {0.8f, 0.8f, 0.8f, 1});
    auto* block = GameObject::Create("Block")->AddComponent<MeshRenderer>();
    block->mesh = PrimitiveType::Box;
    block->size = Vector3(2, 0.5f, 2);
    block->transform()->SetPosition(Vector3(0, 4, 0));
    // Where the sun's ray through the block's centre meets the floor.
    Light* sun = Light::sun();
    ASSERT_NE(sun, nullptr);
    Vector3 d = sun->direction();
    Vector3 hit = Vector3(0, 4, 0) + d * ((0.1f - 4.0f) / d.y);
    Vector3 s = camera->WorldToScreenPoint(hit);
    int x = static_cast<int>(s.x), y = kH - 1 - static_cast<int>(s.y);
    Vector3 lit = At(Frame(), 4, kH - 4);  // a corner of the floor, far from the block
    auto high = Frame();
    EXPECT_GT(render_->lastFrame().shadowCasters, 0);
    float shaded = glm::length(At(high, x, y));
    EXPECT_LT(shaded, glm::length(lit) * 0.75f);
    RenderSettings::SetQuality(RenderQuality::Low);
    auto low = Frame();
    EXPECT_EQ(render_->lastFrame().shadowCasters, 0);
    EXPECT_EQ(render_->lastFrame().shadows, 0);
    EXPECT_GT(glm::length(At(low, x, y)), shaded * 1.2f);
}

// F3 shows the frame-time readout at the top centre; F4 steps the quality and names it over
// the view a third of the way down for two seconds.
TEST_F(ModelDraw, KeysToggleTheReadoutAndStepTheQuality) {
    AddCamera(Vector3(0, 2, -10), Vector3(0, 2, 0));
    auto* input = &world_.GetSystem<InputSystem>();
    const int px = static_cast<int>(render_detail::OverlayTextSize(kW, kH));
    const int readoutTop = 0, noticeTop = kH / 3 + px / 2;
    auto bright = [&](const std::vector<uint8_t>& f, int top) {
        int n = 0;
        for (int yy = top; yy < top + 20; ++yy)
            for (int xx = kW / 2 - 80; xx < kW / 2 + 80; ++xx) n += glm::length(At(f, xx, yy)) > 1.5f ? 1 : 0;
        return n;
    };
    int before = bright(Frame(), readoutTop);
    input->SetKey(KeyCode::F3, true);
    Frame();
    input->SetKey(KeyCode::F3, false);
    EXPECT_TRUE(render_->showFrameTime);
    for (int i = 0; i < 35; ++i) Frame();
    EXPECT_NE(render_->frameTimeText().find("fps"), std::string::npos);
    auto shown = Frame();
    EXPECT_GT(bright(shown, readoutTop), before + 5);
    int noNotice = bright(shown, noticeTop);
    input->SetKey(KeyCode::F4, true);
    Frame();
    input->SetKey(KeyCode::F4, false);
    EXPECT_EQ(RenderSettings::quality, RenderQuality::Low);
    EXPECT_EQ(render_->notice(), "Quality: Low");
    EXPECT_GT(bright(Frame(), noticeTop), noNotice + 5) << "the quality's name shows over the view";
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(render_->notice(), "Quality: Low") << "still up after 1.7 s";
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_EQ(render_->notice(), "");
    EXPECT_LE(bright(Frame(), noticeTop), noNotice) << "gone after two seconds";
}

}  // namespace
