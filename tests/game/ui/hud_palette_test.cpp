// The HUD's palettes: the table's checks, and the shipped level recoloured by the "palette"
// setting (every meaningful image of the dinosaur HUD carries a role; a change shows on the
// next frame, on shown and hidden pieces alike).
#include "game/ui/hud_palette.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/game_settings.h"
#include "game/ui/palette_colour.h"
#include "platform/core/load_context.h"
#include "platform/core/object_path.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/touch_button.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

// A table with every palette the setting offers, each with the one role "bar".
Json SmallTable() {
    // The one role keeps each fault below down to a single entry: with "bar" erased a palette has
    // nothing left, and with "glow" added it has exactly one name the role list lacks.
    Json t = {{"roles", {{"bar", "a bar"}}}, {"palettes", Json::object()}};
    // The palettes come from the setting's own choices, so a choice added there lands here by
    // itself. The cases below still name four of them (default, protanopia, tritanopia,
    // high-contrast), which must stay among the choices.
    for (const char* p : GameSettings::Find("palette")->choices)
        t["palettes"][p] = {{"bar", {0.5, 0.5, 0.5, 1}}};
    return t;
}

// The undamaged table is read first: once that passes, an error in a case comes from its damage
// alone.
TEST(HudPaletteRead, EachFaultNamesTheEntry) {
    EXPECT_NO_THROW(HudPalette::Read(SmallTable(), "p.json"));
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must capture nothing.
        void (*damage)(Json&);
        const char* says;
    } cases[] = {
        {"a palette missing", [](Json& t) { t["palettes"].erase("tritanopia"); },
         "no palette \"tritanopia\""},
        {"a palette no one can pick", [](Json& t) { t["palettes"]["sepia"] = t["palettes"]["default"]; },
         "palettes.sepia"},
        {"a role left out", [](Json& t) { t["palettes"]["protanopia"].erase("bar"); },
         "palettes.protanopia: gives no colour for \"bar\""},
        {"a role the list lacks",
         [](Json& t) {
             // The three parts are in range, so the name "glow" is what the expected message is
             // about.
             t["palettes"]["default"]["glow"] = {1, 1, 1};
         },
         "palettes.default.glow: no such role"},
        {"a part above 1",
         [](Json& t) {
             // Only the first part, 2, is out of range; the other three are valid.
             t["palettes"]["high-contrast"]["bar"] = {2, 0, 0, 1};
         },
         "palettes.high-contrast.bar: a colour's parts go from 0 to 1"},
        {"not a colour", [](Json& t) { t["palettes"]["default"]["bar"] = "red"; }, "palettes.default.bar"},
        {"no roles", [](Json& t) { t["roles"] = Json::object(); }, "names no role"},
        {"not an object", [](Json& t) { t = Json::array(); }, "expected an object"},
    };
    // Each case damages a new table, so no fault carries over to the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json t = SmallTable();
        c.damage(t);
        try {
            HudPalette::Read(t, "p.json");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            // Both halves are needed to find a fault: the name handed to Read, and the entry
            // within it. An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find("p.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// Awake is called by hand inside the try, after the role is set, so the error lands in this catch.
// "glow" has to stay a name the palette table does not know.
TEST(PaletteColourRole, AnUnknownRoleIsADataErrorNamingTheObject) {
    World world;
    GameObject* o = GameObject::Create("Badge");
    o->SetActive(false);
    o->AddComponent<Image>();
    auto* c = o->AddComponent<PaletteColour>();
    c->role = "glow";
    try {
        c->Awake();
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("/Badge"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"glow\""), std::string::npos) << e.what();
    }
}

// The memory store and the level number are in place before the scene loads. On the way out the
// settings are reset while that store is still in use, and it is let go last.
struct ShippedHudPalette : gametest::GameWorld {
    ShippedHudPalette() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("LevelNumber", 1);
        GameSettings::Reset();
        world.LoadSceneNow("GamePlay");
        Frames(3);
    }
    ~ShippedHudPalette() override {
        GameSettings::Reset();
        PlayerPrefs::UseStore(nullptr);
    }
    // Null stands both for a path that leads nowhere and for an object without an Image;
    // ExpectColours reports either with the path.
    Image* ImageAt(const std::string& path) {
        GameObject* o = FindAtPath(world.LoadedScenes(), path);
        return o ? o->GetComponent<Image>() : nullptr;
    }
    // Hidden pieces take the palette in force as they show.
    void ExpectColours(const char* palette) {
        SCOPED_TRACE(palette);
        // A path not found is passed over here, but each of these is a checked piece or the
        // ancestor of one, so the null check below still reports it.
        for (const char* hidden : {"/GameUI/Fail", "/DinoHud/EatButton", "/DinoHud/PreyPanel",
                                   "/DinoHud/RunButton/RunButtonRed", "/GameUI/InPlay/PreyPointer/Arrow"})
            if (GameObject* o = FindAtPath(world.LoadedScenes(), hidden)) o->SetActive(true);
        // The expected colours are read from the table itself: a new shade needs no change here,
        // while a piece given the wrong role fails wherever the two roles differ in colour.
        const HudPalette& table = HudPalette::Get();
        struct Piece {
            const char* path;
            const char* role;
        } pieces[] = {{"/DinoHud/Vitals/HealthBack/HealthBar", "healthFill"},
                      {"/DinoHud/Vitals/SprintBack", "sprintTrack"},
                      {"/DinoHud/PreyPanel/PreyBar", "preyFill"},
                      {"/DinoHud/EatButton", "eat"},
                      {"/DinoHud/RunButton/RunButtonRed", "runOn"},
                      {"/Dilo/Controls/JumpButton", "jump"},
                      {"/GameUI/InPlay/PreyPointer/Arrow", "pointer"},
                      {"/GameUI/Fail/Box/HealthSlider/Fill", "danger"}};
        for (const Piece& p : pieces) {
            Image* image = ImageAt(p.path);
            // This leaves ExpectColours at the first missing piece, and the caller runs on.
            ASSERT_NE(image, nullptr) << p.path;
            EXPECT_EQ(image->color, table.Colour(palette, p.role)) << p.path;
        }
    }
};

// A bar or a button face that the palette would miss keeps its colour in every palette.
TEST_F(ShippedHudPalette, EveryBarAndButtonOfTheDinosaurHudCarriesARole) {
    GameObject* hud = FindAtPath(world.LoadedScenes(), "/DinoHud");
    ASSERT_NE(hud, nullptr);
    int checked = 0;
    for (Image* image : hud->GetComponentsInChildren<Image>(true)) {
        GameObject* o = image->gameObject();
        // Pieces are picked by kind or by name: SprintBack counts through its ending, Vitals by
        // its whole name. A new piece that is neither filled nor a button needs one of these names
        // to be checked.
        const bool meaningful = image->type == ImageType::Filled || o->GetComponent<Button>() ||
                                o->GetComponent<TouchButton>() || o->name == "Vitals" ||
                                o->name.ends_with("Panel") || o->name.ends_with("Back") ||
                                o->name.ends_with("Track");
        if (!meaningful) continue;
        ++checked;
        // Only the presence of the component is checked here; the colours of chosen pieces are
        // compared in ExpectColours.
        EXPECT_NE(o->GetComponent<PaletteColour>(), nullptr) << o->Path();
    }
    // Without this floor the test would pass with nothing checked if the names or types stopped
    // matching.
    EXPECT_GE(checked, 16);
}

TEST_F(ShippedHudPalette, APickShowsOnTheNextFrameOnShownAndHiddenPieces) {
    ExpectColours("default");
    // The result tests false when the value is accepted; a refused one stops the test here, before
    // any colours are compared.
    ASSERT_FALSE(GameSettings::Set("palette", "tritanopia"));
    Frames(1);
    ExpectColours("tritanopia");
    // The second change goes through Override, which takes name and value in one string, so both
    // ways of changing the setting must reach the images within a single frame.
    ASSERT_FALSE(GameSettings::Override("palette=high-contrast"));
    Frames(1);
    ExpectColours("high-contrast");
}

}  // namespace
