// The table of how the prey and enemy classes differ is data: the shipped file gives every
// class its row, and a damaged table names the file and the field.
#include "game/wildlife/wildlife_traits.h"

#include <gtest/gtest.h>

namespace {

using engine::DataError;
using engine::Json;

TEST(WildlifeTraits, TheShippedTableGivesEveryClassItsRow) {
    const WildlifeTraits& t = WildlifeTraits::Get();
    EXPECT_EQ(t.prey.size(), 6u);
    EXPECT_EQ(t.enemies.size(), 3u);
    EXPECT_TRUE(AnimalTraits::Hippopotamus().hasCol);
    EXPECT_FALSE(AnimalTraits::Lion().hasCol);
    EXPECT_EQ(AnimalTraits::Generic().lookoutName, "Dilo");
    EXPECT_FALSE(AnimalTraits::Generic().turnsInZones);
    EXPECT_EQ(EnemyDinoTraits::Second().deadCounterName, "DeaddCounter");
    EXPECT_FLOAT_EQ(EnemyDinoTraits::Second().damagePerHit, 0.3f);
    EXPECT_EQ(EnemyDinoTraits::Third().minimumAnimNames, 5);
    // A class without a row is an error, not a set of default traits.
    EXPECT_THROW(AnimalTraits::Of("BuffaloScript"), DataError);
}

TEST(WildlifeTraits, ADamagedTableNamesTheFileAndField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The three cases are a required field left out, a value of the wrong type and a whole list
    // missing. The expected path carries the row's index, as in enemies[0].damagePerHit. The empty
    // prey list in the second case must be accepted, or the error would name another field.
    for (const Case& c : {Case{R"({"prey": [{"hasCol": true}], "enemies": []})", "prey[0].className"},
                          Case{R"({"prey": [], "enemies": [{"className": "E", "damagePerHit": "lots"}]})",
                               "enemies[0].damagePerHit"},
                          Case{R"({"prey": []})", "enemies"}}) {
        try {
            engine::ReadRecord<WildlifeTraits>(Json::parse(c.json), "wildlife/traits.json");
            // The failure after this line is reached only if nothing was thrown. It does not stop
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "expected an error for " << c.json;
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("wildlife/traits.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

}  // namespace
