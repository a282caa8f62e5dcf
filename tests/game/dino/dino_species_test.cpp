// The species table as data: the shipped file reads into the three species, and a damaged
// table stops with one message naming the file and the field.
#include "game/dino/dino_species.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/scene.h"

using engine::Json;

namespace {

// Returns the table by value, so a caller may swap, erase or overwrite entries in its own copy,
// and the next call starts from an undamaged table again.
Json Shipped() {
    return engine::Assets::ReadJson(DinoSpeciesTable::kFile);
}

TEST(SpeciesTableTest, TheShippedFileGivesTheThreeSpeciesInSelectionOrder) {
    // Written in another order, read in selectedGun order.
    Json data = Shipped();
    // The file holds dilo_cs, comp_cs, rex_cs. After the swap it holds rex_cs, comp_cs, dilo_cs,
    // so finding dilo_cs at index 0 below proves that Read sorts the entries rather than keeping
    // the order of the file.
    std::swap(data["species"][0], data["species"][2]);
    const DinoSpeciesTable table = DinoSpeciesTable::Read(data, "<swapped>");
    // Stops the test here if the count is off, because the next lines index elements 0 and 2.
    ASSERT_EQ(table.species.size(), 3u);
    EXPECT_EQ(table.species[0].className, "dilo_cs");
    EXPECT_EQ(table.species[2].className, "rex_cs");
    // Compares addresses, not contents: Find must hand out the same object as Rex(), and null for
    // a name without an entry.
    EXPECT_EQ(&DinoSpecies::Rex(), DinoSpecies::Find("rex_cs"));
    EXPECT_EQ(DinoSpecies::Find("raptor_cs"), nullptr);
    // The written record reads back the same.
    const Json again = engine::WriteRecord(DinoSpeciesTable::Read(Shipped(), "<shipped>"));
    EXPECT_EQ(engine::WriteRecord(DinoSpeciesTable::Read(again, "<again>")), again);
}

TEST(SpeciesTableTest, ADamagedTableNamesTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        const char* message;
    };
    // Indices in the messages follow the file, where species[0] is dilo_cs, [1] comp_cs and [2]
    // rex_cs. Tail index 6 comes from appending a seventh bone to the six of rex_cs.
    const Case cases[] = {
        {"unknown bone", [](Json& d) { d["species"][0]["bonePaths"][1]["bone"] = "Spine9"; },
         "<t>: field species[0].bonePaths[1].bone: unknown value \"Spine9\""},
        {"parent after child",
         [](Json& d) { std::swap(d["species"][1]["bonePaths"][0], d["species"][1]["bonePaths"][1]); },
         "<t>: field species[1].bonePaths[0].parent: Spine0 is not found before Spine1"},
        {"bone twice", [](Json& d) { d["species"][2]["bonePaths"][2]["bone"] = "Spine1"; },
         "<t>: field species[2].bonePaths[2].bone: Spine1 twice"},
        {"chain without paths", [](Json& d) { d["species"][2]["tail"].push_back("Tail0"); },
         "<t>: field species[2].tail[6]: Tail0 has no bone path"},
        {"unknown class", [](Json& d) { d["species"][1]["className"] = "raptor_cs"; },
         "<t>: field species[1].className: \"raptor_cs\" is no controller class"},
        {"wrong number", [](Json& d) { d["species"][0]["number"] = 2; },
         "<t>: field species[0].number: dilo_cs is number 1"},
        {"class missing", [](Json& d) { d["species"].erase(1); }, "<t>: field species: no entry for comp_cs"},
        {"open state table",
         [](Json& d) { d["species"][0]["stateRows"].erase(d["species"][0]["stateRows"].size() - 1); },
         "<t>: field species[0].stateRows: must end with an \"Always\" row"},
        {"key row without key", [](Json& d) { d["species"][0]["idleRows"][0].erase("key"); },
         "<t>: field species[0].idleRows[0].key: a \"Key\" row needs a key"},
        {"required field", [](Json& d) { d["species"][1].erase("prefix"); },
         "<t>: field species[1].prefix: missing"},
        {"unknown field", [](Json& d) { d["species"][1]["wings"] = 2; },
         "<t>: field species[1].wings: DinoSpecies has no field \"wings\""},
        {"wrong type", [](Json& d) { d["species"][2]["balanceDecay"] = "slow"; },
         "<t>: field species[2].balanceDecay: expected a number"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so the message can come from that one damage alone.
        Json data = Shipped();
        c.damage(data);
        try {
            DinoSpeciesTable::Read(data, "<t>");
            // Reached when Read returns normally; without it a damage that goes unnoticed would
            // pass the test.
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const engine::DataError& e) {
            // Looks for the message as a part of what(), so other text may stand around it. The
            // "<t>" given to Read has to come back as the file name.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
