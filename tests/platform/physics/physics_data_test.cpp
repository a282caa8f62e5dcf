// Data read by the physics: materials, terrain grids, constraint and layer values, and the
// check scene, plus what the dump shows.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/dump.h"
#include "platform/core/scene.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physicstest;

namespace {

// A private assets folder for files written by a test; the real one comes back after.
struct TempAssets {
    // Ends in the process id, so test processes running at the same time each get their own
    // folder.
    std::filesystem::path dir;
    // The default initializer runs before the constructor body, so this holds the root as it was
    // before SetRoot replaces it.
    std::string saved = Assets::Root();
    TempAssets() {
        const char* base = std::getenv("SAURHUNT_TEST_TMP");
        dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
              ("physics-data-" + std::to_string(getpid()));
        // A folder may be left from an earlier process with the same id that never reached its
        // destructor. Removing a path that does not exist is no error.
        std::filesystem::remove_all(dir);
        // An ofstream does not create missing folders, so both must exist before Write is called.
        std::filesystem::create_directories(dir / "physics");
        std::filesystem::create_directories(dir / "terrain");
        Assets::SetRoot(dir.string());
    }
    ~TempAssets() {
        // The root goes back first, so it never names a folder that is already deleted.
        Assets::SetRoot(saved);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the next load. Opening also truncates, which lets a loop reuse one file name for
        // all its cases.
        std::ofstream(dir / relative) << text;
    }
};

// Runs fn and returns the text of the DataError it throws, or an empty string if it throws
// nothing. An expected message is then simply not found, and the check fails. Exceptions of other
// types pass through and fail the test by themselves.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

// Uses no TempAssets, so it reads the material from the assets root that is already set. The bare
// name and both path spellings must give the same values.
TEST(PhysicsMaterialTest, LoadsByNameOrPathFromThePhysicsFolder) {
    // The game's own material the atmosphere zones look for.
    auto byName = PhysicsMaterial::LoadAsset("Player");
    EXPECT_EQ(byName->name, "Player");
    for (const char* path : {"physics/Player", "physics/Player.json"}) {
        SCOPED_TRACE(path);
        auto m = PhysicsMaterial::LoadAsset(path);
        EXPECT_EQ(m->name, "Player");
        EXPECT_EQ(m->dynamicFriction, byName->dynamicFriction);
        EXPECT_EQ(m->bounciness, byName->bounciness);
    }
}

TEST(PhysicsMaterialTest, NameDefaultsToTheFileName) {
    TempAssets assets;
    assets.Write("physics/Mud.json", R"({"dynamicFriction": 2, "bounciness": 0.25})");
    auto m = PhysicsMaterial::LoadAsset("Mud");
    EXPECT_EQ(m->name, "Mud");
    EXPECT_FLOAT_EQ(m->dynamicFriction, 2.0f);
    // The file leaves this field out, so 0.6 is the default, while the two fields it does give are
    // read from it.
    EXPECT_FLOAT_EQ(m->staticFriction, 0.6f);
    EXPECT_FLOAT_EQ(m->bounciness, 0.25f);
}

TEST(PhysicsMaterialTest, BadFilesNameTheFileAndField) {
    TempAssets assets;
    const std::pair<const char*, const char*> cases[] = {
        {R"({"bounciness": 2})", "physics/Bad.json: field bounciness: must be in 0..1"},
        {R"({"dynamicFriction": "high"})", "physics/Bad.json: field dynamicFriction: expected a number"},
        {R"({"name": ""})", "physics/Bad.json: field name: expected a non-empty name"},
        {R"({"bounce": 1})", "physics/Bad.json: field bounce: unknown field"},
        {R"([1, 2])", "physics/Bad.json: expected an object"},
        {R"({"name": )", "physics/Bad.json: not valid JSON"},
    };
    // Every case overwrites the same Bad.json, so the checks hold only if a failed load is not
    // remembered and the next one reads the file again.
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        assets.Write("physics/Bad.json", text);
        // The streamed part is evaluated only when the check fails, so the second load happens
        // just to print the message that did not match.
        EXPECT_NE(ErrorOf([] { PhysicsMaterial::LoadAsset("Bad"); }).find(expected), std::string::npos)
            << ErrorOf([] { PhysicsMaterial::LoadAsset("Bad"); });
    }
    EXPECT_NE(
        ErrorOf([] { PhysicsMaterial::LoadAsset("Missing"); }).find("physics/Missing.json: cannot open"),
        std::string::npos);
}

// Both files hold the same grid, once as rows along x, one per z, and once flattened in that
// order. In the list, the height at (x, z) is entry z * 3 + x, so (2, 1) is entry 5, with value 1.
TEST(TerrainDataTest, ReadsExplicitHeightsAsRowsOrAFlatList) {
    TempAssets assets;
    assets.Write("terrain/Rows.json", R"({"size": [10, 4, 20], "resolution": 3,
        "heights": [[0, 0, 0], [0, 0.5, 1], [0, 0, 0]]})");
    assets.Write("terrain/List.json", R"({"size": [10, 4, 20], "resolution": 3,
        "heights": [0, 0, 0, 0, 0.5, 1, 0, 0, 0]})");
    for (const char* name : {"Rows", "List"}) {
        SCOPED_TRACE(name);
        auto d = TerrainData::LoadAsset(name);
        EXPECT_EQ(d->resolution(), 3);
        EXPECT_EQ(d->size(), Vector3(10, 4, 20));
        EXPECT_FLOAT_EQ(d->GetHeight(1, 1), 2.0f);  // 0.5 of size y
        EXPECT_FLOAT_EQ(d->GetHeight(2, 1), 4.0f);  // x = 2 in row z = 1
        // The arguments are fractions of the whole terrain. With two cells per side, 0.5 falls on
        // grid point 1 and gives its height of 2.
        EXPECT_FLOAT_EQ(d->GetInterpolatedHeight(0.5f, 0.5f), 2.0f);
        // 0.75 of two cells is grid position 1.5, halfway between the heights 2 and 4, hence 3.
        EXPECT_FLOAT_EQ(d->GetInterpolatedHeight(0.75f, 0.5f), 3.0f);
        // Three points per side make two cells: 10 / 2 along x and 20 / 2 along z.
        EXPECT_EQ(d->cellSize(), Vector2(5, 10));
        EXPECT_FLOAT_EQ(d->maxHeight(), 4.0f);
    }
}

TEST(TerrainDataTest, GeneratorsAreRepeatableFromTheirSeed) {
    TempAssets assets;
    assets.Write("terrain/Flat.json",
                 R"({"size": [50, 10, 50], "resolution": 9, "generator": {"type": "flat", "height": 0.3}})");
    assets.Write("terrain/A.json",
                 R"({"size": [100, 10, 100], "resolution": 33, "generator": {"type": "hills", "seed": 5}})");
    assets.Write("terrain/B.json",
                 R"({"size": [100, 10, 100], "resolution": 33, "generator": {"type": "hills", "seed": 5}})");
    assets.Write("terrain/C.json",
                 R"({"size": [100, 10, 100], "resolution": 33, "generator": {"type": "hills", "seed": 6}})");
    auto flat = TerrainData::LoadAsset("Flat");
    // The generator's height is a fraction of size y: 0.3 * 10 = 3. Lowest and highest agree
    // because the ground is flat.
    EXPECT_FLOAT_EQ(flat->minHeight(), 3.0f);
    EXPECT_FLOAT_EQ(flat->maxHeight(), 3.0f);
    auto a = TerrainData::LoadAsset("A"), b = TerrainData::LoadAsset("B"), c = TerrainData::LoadAsset("C");
    // Files A and B differ only in name, so equal grids show that the heights depend on the
    // settings and not on the file or on the order of loading. C changes nothing but the seed.
    EXPECT_EQ(a->heights(), b->heights());
    EXPECT_NE(a->heights(), c->heights());
    EXPECT_GT(a->maxHeight() - a->minHeight(), 2.0f);  // hills, not a plain
    // heights() holds the fractions before scaling by size y, so its range is 0..1 although
    // minHeight and maxHeight are in world units.
    for (float h : a->heights()) {
        EXPECT_GE(h, 0.0f);
        EXPECT_LE(h, 1.0f);
    }
}

TEST(TerrainDataTest, BadFilesNameTheFileAndField) {
    TempAssets assets;
    // Each entry breaks one rule. Resolution 2 needs 2 * 2 = 4 heights; an index in the message
    // counts entries in a flat list but rows in a nested one. A size of 1e30 still fits in a
    // float, so it passes the size check and is refused at the wavelength, unlike 4e42, which
    // overflows.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"size": [10, 1, 10], "heights": [0, 0, 0, 0]})", "field resolution: expected a whole number"},
        {R"({"resolution": 1, "heights": [0]})", "field resolution: must be in 2..4097"},
        {R"({"resolution": 2, "heights": [0, 0, 0]})", "field heights: expected 4 heights"},
        {R"({"resolution": 2, "heights": [0, 0, 0, 1.5]})", "field heights[3]: heights are 0..1"},
        {R"({"resolution": 2, "heights": [[0, 0], [0]]})", "field heights[1]: expected a row of 2 heights"},
        {R"({"resolution": 2})", "give either \"heights\" or \"generator\""},
        {R"({"resolution": 2, "heights": [0, 0, 0, 0], "generator": {"type": "flat"}})", "give either"},
        {R"({"resolution": 2, "generator": {"type": "mountains"}})",
         "field generator.type: unknown generator"},
        {R"({"resolution": 2, "generator": {"type": "hills", "seed": -1}})", "field generator.seed"},
        {R"({"resolution": 2, "generator": {"type": "hills", "wavelength": 0}})",
         "field generator.wavelength"},
        {R"({"resolution": 2, "size": [0, 1, 10], "heights": [0, 0, 0, 0]})", "field size"},
        // Past the float range, a size reads as infinity.
        {R"({"resolution": 22, "size": [4e42, 8, 400], "generator": {"type": "hills", "wavelength": 39}})",
         "field size: x and z must be positive and y not negative, all finite"},
        {R"({"resolution": 2, "size": [1e30, 8, 400], "generator": {"type": "hills", "wavelength": 39}})",
         "field generator.wavelength: the hills are too fine"},
        {R"({"resolution": 2, "generator": {"type": "hills", "wavelength": 1e-30}})",
         "field generator.wavelength: the hills are too fine"},
        {R"({"resolution": 2, "heights": [0, 0, 0, 0], "colour": 1})", "field colour: unknown field"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        assets.Write("terrain/Bad.json", text);
        std::string error = ErrorOf([] { TerrainData::LoadAsset("Bad"); });
        // rfind with start position 0 can match only at the very beginning, so the message must
        // open with the file name.
        EXPECT_EQ(error.rfind("terrain/Bad.json", 0), 0u) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

// A number is read as combined flags: 116 is FreezePositionY together with FreezeRotation, while 1
// matches no constraint and is refused.
TEST(ConstraintValuesTest, ReadAsNamesListsOrNumbersAndWriteBack) {
    using C = RigidbodyConstraints;
    LoadContext ctx;
    ctx.file = "scenes/T.json";
    const std::pair<const char*, C> reads[] = {
        {R"("FreezeRotation")", C::FreezeRotation},
        {R"(["FreezePositionY", "FreezeRotationX", "FreezeRotationZ"])",
         C::FreezePositionY | C::FreezeRotationX | C::FreezeRotationZ},
        {R"(116)", C::FreezePositionY | C::FreezeRotation},
        {R"("None")", C::None},
    };
    for (const auto& [text, expected] : reads) {
        SCOPED_TRACE(text);
        C value = C::None;
        Codec<C>::Decode(value, Json::parse(text), ctx);
        EXPECT_EQ(value, expected);
        // Starts from None, so for the other values the match can come only from decoding what
        // Encode wrote.
        C again = C::None;
        Codec<C>::Decode(again, Codec<C>::Encode(value), ctx);
        EXPECT_EQ(again, value);
    }
    // The three rotation axes are written as the one name FreezeRotation. JSON arrays compare in
    // order, so the order of the names is checked too.
    EXPECT_EQ(Codec<C>::Encode(C::FreezePositionY | C::FreezeRotation),
              Json::parse(R"(["FreezeRotation", "FreezePositionY"])"));
    C value = C::None;
    EXPECT_NE(ErrorOf([&] {
                  Codec<C>::Decode(value, Json("FreezeSideways"), ctx);
              }).find("unknown constraint \"FreezeSideways\""),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { Codec<C>::Decode(value, Json(1), ctx); }).find("no constraint flags 1"),
              std::string::npos);
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    // A number beyond the last layer gives an empty name instead of throwing, unlike SetLayerName
    // below.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("Default", "Water"), 1 | (1 << 4));
    // GetMask skips a name it does not know, whereas decoding a mask from data reports it as an
    // error, as the Lava case shows.
    EXPECT_EQ(LayerMask::GetMask("Default", "Nothing"), 1);
    // The default ray mask lacks just layer 2, "Ignore Raycast"; adding that bit gives all layers.
    EXPECT_EQ(Physics::DefaultRaycastLayers & (1 << 2), 0);
    EXPECT_EQ(Physics::DefaultRaycastLayers | (1 << 2), Physics::AllLayers);
    // Must come before the decoding below, which looks up "Prey" by name and expects bit 9.
    LayerMask::SetLayerName(9, "Prey");
    EXPECT_EQ(LayerMask::NameToLayer("Prey"), 9);
    EXPECT_THROW(LayerMask::SetLayerName(32, "Over"), std::out_of_range);

    LoadContext ctx;
    ctx.file = "scenes/T.json";
    LayerMask m;
    Codec<LayerMask>::Decode(m, Json::parse(R"(["Default", "Prey"])"), ctx);
    EXPECT_EQ(m.value, 1 | (1 << 9));
    // A plain number is the mask itself and not a layer index. It replaces the earlier value
    // instead of being added to it.
    Codec<LayerMask>::Decode(m, Json(6), ctx);
    EXPECT_EQ(static_cast<int>(m), 6);
    EXPECT_NE(ErrorOf([&] {
                  Codec<LayerMask>::Decode(m, Json::parse(R"(["Lava"])"), ctx);
              }).find("no layer named \"Lava\""),
              std::string::npos);
}

struct PhysicsSceneTest : PhysicsTest {};

TEST_F(PhysicsSceneTest, CheckSceneDropsTheCrateThroughTheZoneOntoTheGround) {
    world.LoadSceneNow("PhysicsCheck");
    GameObject* zone = GameObject::Find("Zone");
    // The probes are attached before the first step, so they hear the crate enter the zone.
    ContactProbe* zoneProbe = Probe(zone);
    ContactProbe* crateProbe = Probe(GameObject::Find("Crate"));
    Steps(100);
    GameObject* crate = GameObject::Find("Crate");
    Terrain* ground = GameObject::Find("Ground")->GetComponent<Terrain>();
    EXPECT_EQ(zoneProbe->calls, (std::vector<std::string>{"TriggerEnter:Crate", "TriggerExit:Crate"}));
    // The order matters as well: the crate has left the zone before it touches the ground.
    EXPECT_EQ(crateProbe->calls,
              (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone", "Enter:Ground"}));
    // Its rotation is frozen, so it sits flat, its centre half its size above the ground.
    Vector3 p = crate->transform()->position();
    // A level box rests on the highest point beneath it, so on uneven ground its centre can sit
    // higher than half its size above the height sampled there. The tolerance leaves room for
    // that.
    EXPECT_NEAR(p.y, ground->SampleHeight(p) + 0.5f, 0.15f);
    EXPECT_EQ(crate->GetComponent<Collider>()->sharedMaterial()->name, "Player");

    Json dump = DumpWorld(world);
    EXPECT_EQ(dump["physics"]["bodyCount"], 2);
    EXPECT_EQ(dump["physics"]["colliderCount"], 4);
    // Gravity is kept as a float, and the float nearest to 9.81 shows these extra digits once
    // widened to a double.
    EXPECT_EQ(dump["physics"]["gravity"], Json::parse("[0.0, -9.8100004196167, 0.0]"));
    Json crateEntry;
    for (const Json& o : dump["objects"])
        if (o["name"] == "Crate") crateEntry = o;
    // Stays null if the dump has no object of that name, and then the test stops here.
    ASSERT_TRUE(crateEntry.is_object());
    // Both point into crateEntry, a copy that outlives them and must not be changed while they are
    // in use.
    const Json* body = nullptr;
    const Json* box = nullptr;
    for (const Json& c : crateEntry["components"]) {
        if (c["type"] == "Rigidbody") body = &c;
        if (c["type"] == "BoxCollider") box = &c;
    }
    ASSERT_TRUE(body && box);
    EXPECT_EQ((*body)["constraints"], "FreezeRotation");
    EXPECT_EQ((*body)["mass"], 2.0);
    EXPECT_LT(std::fabs((*body)["velocity"][1].get<float>()), 0.05f);
    // Only the ground is listed, since the crate has already left the zone.
    EXPECT_EQ((*box)["touching"], Json::parse(R"(["/Ground"])"));
    EXPECT_EQ((*box)["material"], "physics/Player.json");
    EXPECT_EQ((*box)["attachedRigidbody"], "/Crate");
}

TEST_F(PhysicsSceneTest, CapsuleAxisReadsAsNumberOrLetter) {
    world.LoadSceneFromJson("Caps", Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "CapsuleCollider", "direction": 0}]},
        {"name": "B", "components": [{"type": "CapsuleCollider", "direction": "z"}]}]})"));
    EXPECT_EQ(GameObject::Find("A")->GetComponent<CapsuleCollider>()->direction, 0);
    EXPECT_EQ(GameObject::Find("B")->GetComponent<CapsuleCollider>()->direction, 2);
    // The letter is not kept: an axis loaded as "z" is written back as the number 2.
    Json dumped = DumpObject(*GameObject::Find("B"));
    bool found = false;
    for (const Json& c : dumped["components"])
        if (c["type"] == "CapsuleCollider") found = c["direction"] == 2;
    EXPECT_TRUE(found);
}

TEST_F(PhysicsSceneTest, BadPhysicsFieldsInASceneNameTheObjectAndField) {
    // A bad value in the scene itself is reported with scene, object and field. A missing material
    // or terrain is reported under the name of that asset's own file.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"objects": [{"name": "Crate", "components": [{"type": "Rigidbody", "constraints": "FreezeSideways"}]}]})",
         "scenes/Bad.json: object /Crate: field Rigidbody.constraints: unknown constraint "
         "\"FreezeSideways\""},
        {R"({"objects": [{"name": "Pill", "components": [{"type": "CapsuleCollider", "direction": 3}]}]})",
         "scenes/Bad.json: object /Pill: field CapsuleCollider.direction: expected 0, 1 or 2"},
        {R"({"objects": [{"name": "Crate", "components": [{"type": "BoxCollider", "material": "NoSuchMaterial"}]}]})",
         "physics/NoSuchMaterial.json: cannot open"},
        {R"({"objects": [{"name": "Hill", "components": [{"type": "Terrain", "terrainData": "terrain/NoSuchGround.json"}]}]})",
         "terrain/NoSuchGround.json: cannot open"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::string json = text;  // a lambda cannot capture a structured binding under clang 14
        // The JSON comes from memory; the last argument supplies the file name that the messages
        // carry.
        std::string error =
            ErrorOf([&] { world.LoadSceneFromJson("Bad", Json::parse(json), "scenes/Bad.json"); });
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
