// Records read from data: nested records and lists, inherited fields, references, records as
// component fields, and errors that name the file and the field.
#include "platform/core/record.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace engine;

namespace {

// Declares small record types and a component that holds them, lists their fields for the reader,
// and checks what reading and writing them gives. JSON goes through ReadRecord into a Roster of
// creatures and hunters, or through a scene load into a Herd, and comes back through WriteRecord
// or EncodeComponent. References to objects are resolved during the read, so a World holding the
// named objects has to exist first. Failing input must throw a DataError whose text leads to the
// exact field.
enum class Diet { Plants, Meat };

struct Gait {
    std::string clip;
    float speed = 1;
    SAURHUNT_RECORD(Gait)
};

struct Creature {
    std::string name;
    int reward = 5;
    Diet diet = Diet::Plants;
    Color skin = Color{1, 1, 1, 1};
    std::vector<Gait> gaits;
    SAURHUNT_RECORD(Creature)
};

// Inherits Creature's members in C++, but its field list has to name the base as well for the
// inherited fields to be read from data.
struct Hunter : Creature {
    float biteRange = 1.5f;
    Handle<GameObject> lair;
    SAURHUNT_RECORD(Hunter)
};

struct Roster {
    std::vector<Creature> prey;
    std::vector<Hunter> hunters;
    SAURHUNT_RECORD(Roster)
};

class Herd : public Component {
    SAURHUNT_COMPONENT(Herd)
public:
    Creature leader;
    std::vector<Gait> moves;
};

}  // namespace

// Ties each value to its text for both directions: "Meat" reads as Diet::Meat and is written back
// as "Meat". Text outside the list, such as "Fish" below, is an error.
SAURHUNT_ENUM(Diet, {"Plants", Diet::Plants}, {"Meat", Diet::Meat})

SAURHUNT_RECORD_FIELDS(Gait) {
    // A gait without a clip is refused, while one without a speed keeps the member's initial value
    // of 1.
    t.Field("clip", &Gait::clip).Required();
    t.Field("speed", &Gait::speed);
}
SAURHUNT_RECORD_FIELDS(Creature) {
    t.Field("name", &Creature::name).Required();
    t.Field("reward", &Creature::reward);
    t.Field("diet", &Creature::diet);
    t.Field("skin", &Creature::skin);
    t.Field("gaits", &Creature::gaits);
}
SAURHUNT_RECORD_FIELDS(Hunter) {
    // Brings in Creature's fields with their rules, so name is required here too. The error for a
    // missing one speaks of Hunter, the record being read, and not of Creature.
    t.Base<Creature>();
    t.Field("biteRange", &Hunter::biteRange);
    t.Field("lair", &Hunter::lair);
}
SAURHUNT_RECORD_FIELDS(Roster) {
    t.Field("prey", &Roster::prey);
    t.Field("hunters", &Roster::hunters);
}
SAURHUNT_REFLECT(Herd) {
    t.Field("leader", &Herd::leader);
    t.Field("moves", &Herd::moves);
}

namespace {

const char* kRoster = R"({
  "prey": [
    {"name": "deer", "reward": 10, "gaits": [{"clip": "walk"}, {"clip": "run", "speed": 4.5}]},
    {"name": "boar", "diet": "Meat", "skin": "#804020"}
  ],
  "hunters": [{"name": "raptor", "diet": "Meat", "biteRange": 2, "lair": "/Nest"}]
})";

TEST(Records, ReadNestedListsInheritedFieldsAndReferences) {
    World world;
    // Has to exist before the read, because the hunter's lair is looked up by its path "/Nest".
    GameObject* nest = GameObject::Create("Nest");
    Roster r = ReadRecord<Roster>(Json::parse(kRoster), "wildlife/roster.json");

    ASSERT_EQ(r.prey.size(), 2u);
    EXPECT_EQ(r.prey[0].name, "deer");
    EXPECT_EQ(r.prey[0].reward, 10);
    ASSERT_EQ(r.prey[0].gaits.size(), 2u);
    EXPECT_EQ(r.prey[0].gaits[0].clip, "walk");
    EXPECT_FLOAT_EQ(r.prey[0].gaits[0].speed, 1);  // left out: the default
    EXPECT_FLOAT_EQ(r.prey[0].gaits[1].speed, 4.5f);
    // The boar gives no reward, so the member's initial value stays.
    EXPECT_EQ(r.prey[1].reward, 5);
    EXPECT_EQ(r.prey[1].diet, Diet::Meat);
    // The green part of "#804020" is hex 40, which is 64 out of 255, or about 0.251.
    EXPECT_NEAR(r.prey[1].skin.g, 64 / 255.0f, 1e-6);

    ASSERT_EQ(r.hunters.size(), 1u);
    EXPECT_EQ(r.hunters[0].name, "raptor");  // a field of the base record
    EXPECT_FLOAT_EQ(r.hunters[0].biteRange, 2);
    EXPECT_EQ(r.hunters[0].lair.Get(), nest);
}

TEST(Records, WrittenRecordsReadBackTheSame) {
    World world;
    GameObject::Create("Nest");
    Roster r = ReadRecord<Roster>(Json::parse(kRoster), "roster.json");
    Json written = WriteRecord(r);
    // A reference is written as the object's path, which is what lets the second read find the
    // same object.
    EXPECT_EQ(written["hunters"][0]["lair"], "/Nest");
    EXPECT_EQ(written["prey"][1]["diet"], "Meat");
    EXPECT_EQ(written["prey"][0]["gaits"][1]["speed"], 4.5);
    // Compares one written form with the next, not with kRoster, whose text leaves fields out.
    EXPECT_EQ(WriteRecord(ReadRecord<Roster>(written, "again.json")), written);
}

TEST(Records, ErrorsNameTheFileAndTheFieldPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Indices in the paths count from 0: in the first case the second creature's first gait has
    // the wrong speed, hence prey[1].gaits[0].speed. The lair case fails because the world below
    // holds no objects.
    const Case cases[] = {
        {R"({"prey": [{"name": "a"}, {"name": "b", "gaits": [{"clip": "x", "speed": "fast"}]}]})",
         "roster.json: field prey[1].gaits[0].speed: expected a number, got \"fast\""},
        {R"({"prey": [{"name": "a", "rewrd": 3}]})",
         "roster.json: field prey[0].rewrd: Creature has no field \"rewrd\""},
        {R"({"hunters": [{"biteRange": 3}]})",
         "roster.json: field hunters[0].name: missing (every Hunter needs it)"},
        {R"({"prey": [{"name": "a", "diet": "Fish"}]})", "field prey[0].diet: unknown value \"Fish\""},
        {R"({"prey": [7]})", "field prey[0]: expected an object of Creature fields, got 7"},
        {R"({"hunters": [{"name": "r", "lair": "/Nowhere"}]})",
         "field hunters[0].lair: no object at \"/Nowhere\""},
        {R"([1])", "roster.json: expected an object of Roster fields"},
    };
    World world;
    for (const Case& c : cases) {
        try {
            ReadRecord<Roster>(Json::parse(c.json), "roster.json");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const DataError& e) {
            // Only a part of the message has to match, so a case may leave out the file name. A
            // failure here does not end the loop, and the remaining cases still run.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Records, AreComponentFieldsInScenesAndTheDump) {
    World world;
    world.LoadSceneFromJson("Herds", Json::parse(R"({"objects": [{"name": "H", "components": [
        {"type": "Herd", "leader": {"name": "stag", "reward": 20}, "moves": [{"clip": "graze"}]}]}]})"),
                            "scenes/Herds.json");
    Herd* herd = GameObject::Find("H")->GetComponent<Herd>();
    ASSERT_NE(herd, nullptr);
    EXPECT_EQ(herd->leader.name, "stag");
    EXPECT_EQ(herd->leader.reward, 20);
    ASSERT_EQ(herd->moves.size(), 1u);
    EXPECT_EQ(herd->moves[0].clip, "graze");
    // The component's fields also have to come out again as nested JSON, not only go in.
    EXPECT_EQ(EncodeComponent(*herd)["leader"]["reward"], 20);

    try {
        world.LoadSceneFromJson("Bad", Json::parse(R"({"objects": [{"name": "H", "components": [
            {"type": "Herd", "moves": [{"speed": 2}]}]}]})"),
                                "scenes/Bad.json");
        ADD_FAILURE() << "no error for a move without a clip";
    } catch (const DataError& e) {
        // For a component field the path starts with the component's type, after the scene file
        // and the object.
        EXPECT_NE(std::string(e.what()).find("scenes/Bad.json: object /H: field Herd.moves[0].clip: missing"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
