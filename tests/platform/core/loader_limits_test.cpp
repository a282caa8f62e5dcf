// Data that must not crash or exhaust the loader: templates that place themselves, values
// and objects nested too deep, numbers too large for their field, faults the JSON library
// reports, and long values quoted in messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/world.h"
#include "tests/platform/core/recorder.h"

using namespace engine;

namespace {

// Tests write broken or extreme scene and template files to a folder of their own, load them and
// check the text of the error. The asset root is shared by the whole process, so the fixture
// points it at that folder and puts the old one back afterwards. LoadError makes a new world for
// each load and also checks that a failed load leaves no objects in it. The last test needs no
// files and passes its scenes as JSON values.
struct LoaderFiles : ::testing::Test {
    std::filesystem::path dir;
    // Read by the member initializer, which runs before the constructor body changes the root.
    std::string savedRoot = Assets::Root();

    LoaderFiles() {
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        // The process id and test name keep runs that go on at the same time out of each other's
        // folders.
        dir = std::filesystem::path(tmp ? tmp : "/tmp") /
              ("loader_limits_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder with the same name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        Assets::SetRoot(dir.string());
    }
    ~LoaderFiles() override {
        // The root goes back first, so that it never names a folder that is already deleted.
        Assets::SetRoot(savedRoot);
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it. The subfolder in `rel` must exist already.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    // The message of the DataError that loading scenes/<name>.json throws.
    std::string LoadError(const std::string& name) {
        World world;
        try {
            world.LoadSceneNow(name);
        } catch (const DataError& e) {
            EXPECT_TRUE(world.LiveObjects().empty()) << "objects left behind by " << name;
            return e.what();
        }
        // With no error the test fails here, and the empty text returned then fails the caller's
        // search as well.
        ADD_FAILURE() << "no error loading " << name;
        return "";
    }
};

// Nested(2, "1") gives [[1]]. An empty `inner` leaves an empty array in the middle.
std::string Nested(int depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// `levels` objects each the only child of the one before, named L0, L1, ...
std::string ChildChain(int levels, const std::string& leaf = "") {
    // Closers are put in front, as the innermost object closes first. ChildChain(2) gives {"name":
    // "L0", "children": [{"name": "L1"}]}. With a leaf the last object opens a children list too,
    // and the leaf goes inside it.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "L)" + std::to_string(i) + R"(")" +
                (i + 1 < levels || !leaf.empty() ? R"(, "children": [)" : "");
        close = (i + 1 < levels || !leaf.empty() ? "]}" : "}") + close;
    }
    return open + leaf + close;
}

TEST_F(LoaderFiles, TemplatesThatPlaceThemselvesAreNamedNotFollowed) {
    Write("templates/loop.json",
          R"({"name": "Loop", "children": [{"name": "Kid", "template": "templates/loop.json"}]})");
    Write("templates/a.json",
          R"({"name": "A", "children": [{"name": "ToB", "template": "templates/b.json"}]})");
    Write("templates/b.json",
          R"({"name": "B", "children": [{"name": "ToA", "template": "templates/a.json"}]})");
    Write("scenes/Loop.json", R"({"objects": [{"name": "Top", "template": "templates/loop.json"}]})");
    Write("scenes/Cycle.json", R"({"objects": [{"name": "Top", "template": "templates/a.json"}]})");

    // The message starts with the file that holds the bad field, while the object path uses the
    // name the scene gave, Top. The streamed LoadError loads again only when the check fails.
    EXPECT_NE(
        LoadError("Loop").find("templates/loop.json: object /Top/Kid: field template: a template places "
                               "itself: templates/loop.json > templates/loop.json"),
        std::string::npos)
        << LoadError("Loop");
    // Top opens a, ToB opens b and ToA asks for a again, so the chain names three steps and ends
    // where it began.
    EXPECT_NE(LoadError("Cycle").find("object /Top/ToB/ToA: field template: a template places itself: "
                                      "templates/a.json > templates/b.json > templates/a.json"),
              std::string::npos)
        << LoadError("Cycle");

    // The same template twice side by side, or one inside another, is no loop.
    Write("templates/leaf.json",
          R"({"name": "Leaf", "components": [{"type": "Recorder", "label": "leaf"}]})");
    // The leaf is used twice, but its first use has ended when the second begins. Only templates
    // still open around an object may count as a loop.
    Write("templates/pair.json", R"({"name": "Pair", "children": [
        {"name": "One", "template": "templates/leaf.json"}, {"name": "Two", "template": "templates/leaf.json"}]})");
    Write("scenes/Fine.json", R"({"objects": [{"name": "P", "template": "templates/pair.json"}]})");
    World world;
    world.LoadSceneNow("Fine");
    EXPECT_NE(GameObject::Find("/P/Two"), nullptr);
}

TEST_F(LoaderFiles, ValuesNestedTooDeepAreRejectedBeforeTheyAreWalked) {
    Write("scenes/DeepField.json", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
        {"type": "Recorder", "label": )" +
                                       Nested(100000, "1") + "}]}]}]}");
    // The error quotes the key as it is written, so the nesting is reported whatever the key is.
    Write("scenes/DeepKey.json", R"({"objects": [{"name": "A", "positon": )" + Nested(100000, "") + "}]}");
    // 600 levels are over the limit of 512. The error names the template with its own object /T,
    // not the scene's /A.
    Write("templates/deep.json",
          R"({"name": "T", "components": [{"type": "Recorder", "other": )" + Nested(600, "\"x\"") + "}]}");
    Write("scenes/DeepTemplate.json", R"({"objects": [{"name": "A", "template": "templates/deep.json"}]})");

    EXPECT_NE(
        LoadError("DeepField").find("scenes/DeepField.json: object /A/B: field Recorder.label[0][0][0]"),
        std::string::npos)
        << LoadError("DeepField");
    EXPECT_NE(LoadError("DeepField").find("nested deeper than 512 levels"), std::string::npos);
    // Written out in full, 512 steps of "[0]" would take 1536 characters, so the path has to be
    // cut.
    EXPECT_LT(LoadError("DeepField").size(), 300u);
    EXPECT_NE(LoadError("DeepKey").find("object /A: field positon[0][0]"), std::string::npos)
        << LoadError("DeepKey");
    EXPECT_NE(LoadError("DeepTemplate").find("templates/deep.json: object /T: field Recorder.other[0]"),
              std::string::npos)
        << LoadError("DeepTemplate");

    // The same limit for JSON that comes from elsewhere (a script's argument).
    EXPECT_NO_THROW(ParseJson(Nested(500, "1")));
    // 500 levels pass and 100000 do not. No scene or object is known here, so the path starts at
    // the key args, and the flag lets callers tell this error from other bad text.
    try {
        ParseJson(R"({"args": )" + Nested(100000, "") + "}");
        ADD_FAILURE() << "no error";
    } catch (const JsonTextError& e) {
        EXPECT_TRUE(e.tooDeep);
        EXPECT_NE(std::string(e.what()).find("nested deeper than 512 levels at args[0][0]"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(LoaderFiles, DeepObjectTreesLoadInFullUpToTheLimitAndStopPastIt) {
    // Each object adds two levels of JSON, itself and its children list. With the outer two, 200
    // objects reach 401 levels, below the 512 for values, and 200 is below the 256 for objects.
    Write("scenes/Deep200.json", R"({"objects": [)" + ChildChain(200) + "]}");
    {
        World world;
        world.LoadSceneNow("Deep200");
        std::string path;
        for (int i = 0; i < 200; ++i) path += "/L" + std::to_string(i);
        EXPECT_NE(GameObject::Find(path), nullptr);
    }

    // 7,000 levels in one file: refused at the nesting check, before anything is built.
    Write("scenes/Deep7000.json", R"({"objects": [)" + ChildChain(7000) + "]}");
    std::string deep = LoadError("Deep7000");
    EXPECT_NE(deep.find("scenes/Deep7000.json: object /L0/L1/L2/"), std::string::npos) << deep;
    EXPECT_NE(deep.find("nested deeper than 512 levels"), std::string::npos) << deep;
    EXPECT_LT(deep.size(), 400u);

    // Templates each within the limit that together nest too deep.
    Write("templates/lower.json", ChildChain(150));
    // Each template nests 150 objects, about 300 levels of JSON, so each passes the check on its
    // own text. Placed together they make 300 objects in a line, which only the limit of 256 on
    // objects can catch.
    Write("templates/upper.json", ChildChain(150, R"({"name": "Down", "template": "templates/lower.json"})"));
    Write("scenes/Stacked.json", R"({"objects": [{"name": "Top", "template": "templates/upper.json"}]})");
    std::string stacked = LoadError("Stacked");
    EXPECT_NE(stacked.find("templates/lower.json: object /Top/L1/L2/"), std::string::npos) << stacked;
    // Top and Down replace the name L0 of the template each one places, so the path goes from L149
    // to Down and then to L1.
    EXPECT_NE(stacked.find("/L149/Down/L1/"), std::string::npos) << stacked;
    EXPECT_NE(stacked.find("objects nest deeper than 256 levels"), std::string::npos) << stacked;
}

TEST_F(LoaderFiles, NumbersOutOfRangeAndLibraryFaultsNameTheFileAndField) {
    struct Case {
        const char* name;
        std::string scene;
        const char* expected;
    };
    // 400 nines are about 1e400, past the largest double of about 1.8e308, though written without
    // an exponent.
    const std::string digits(400, '9');
    // Numbers too large for a double fail in the parser, so those errors name the file but no
    // object. The others parse and fail at their field: 1e300 fits a double but not a float, whose
    // largest is about 3.4e38. 4294967297 is 2^32 + 1, which would become 1, and so true, if it
    // were cut to 32 bits.
    const Case cases[] = {
        {"Huge", R"({"objects": [{"name": "A", "layer": 1e400}]})",
         "scenes/Huge.json: not valid JSON: a number too large: '1e400'"},
        {"Digits", R"({"objects": [{"name": "A", "layer": )" + digits + "}]}",
         "scenes/Digits.json: not valid JSON: a number too large: '9999999999"},
        {"Unsigned",
         R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "updates": 18446744073709551615}]}]})",
         "object /A: field Recorder.updates: number out of range: 18446744073709551615"},
        {"IntFromDouble", R"({"objects": [{"name": "A", "layer": 1e300}]})",
         "object /A: field layer: number out of range"},
        {"FloatTooBig", R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})",
         "object /A: field position: number out of range"},
        {"BoolFromBig", R"({"objects": [{"name": "A", "active": 4294967297}]})",
         "object /A: field active: expected true or false"},
        {"TemplateTypeNotText", R"({"objects": [{"name": "A", "template": "templates/odd.json",
                                   "components": [{"type": "Recorder"}]}]})",
         "templates/odd.json (as changed by scenes/TemplateTypeNotText.json): object /A: field components: "
         "each "
         "component needs a \"type\""},
        {"ChildrenNotAList", R"({"objects": [{"name": "A", "template": "templates/flat.json",
                                "children": [{"name": "C"}]}]})",
         "object /A: field children: the template's children are not a list"},
    };
    // The faults in these two files come up when the scene's own components or children are merged
    // into them.
    Write("templates/odd.json", R"({"name": "Odd", "components": [{"type": 5}]})");
    Write("templates/flat.json", R"({"name": "Flat", "children": "none"})");
    for (const Case& c : cases) {
        Write(std::string("scenes/") + c.name + ".json", c.scene);
        std::string error = LoadError(c.name);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // The JSON library starts its own messages with this tag, so finding it would mean that a
        // raw library error got through.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_LT(error.size(), 300u) << error;
    }
}

TEST(LoaderMessages, QuoteOnlyAShortCutExcerptOfABadValue) {
    World world;
    std::string longText(100000, 'x');
    Json deep = Json::array();
    // Each turn wraps the value once more, to 101 arrays in all. That is under the nesting limit,
    // so the error is about the wrong type.
    for (int i = 0; i < 100; ++i) deep = Json::array({deep});
    struct Case {
        Json scene;
        const char* expected;
    };
    // Puts one bad value under one key of an otherwise good object, so nothing else can cause the
    // error.
    auto scene = [](const char* key, const Json& value) {
        Json s = Json::parse(R"({"objects": [{"name": "A"}]})");
        s["objects"][0][key] = value;
        return s;
    };
    const Case cases[] = {
        {scene("layer", longText), "expected a whole number, got \"xxxx"},
        {scene("position", deep), "expected an array of 3 numbers, got [[[["},
        {scene("components", Json::array({Json::object({{"type", longText}})})),
         "unknown component type \"xxx"},
    };
    for (const Case& c : cases) {
        try {
            // The scene comes as a value, and the path is passed along for messages; no such file
            // is written.
            world.LoadSceneFromJson("Bad", c.scene, "scenes/Bad.json");
            ADD_FAILURE() << "no error for " << c.expected;
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_NE(what.find("..."), std::string::npos) << what;
            // The bad text alone has 100000 characters, so the bound holds only if the quote is
            // cut, and the dots show the reader that it was.
            EXPECT_LT(what.size(), 200u) << what;
        }
    }
    // A short value is quoted whole, with a space after each comma and colon.
    EXPECT_EQ(Excerpt(Json::array({1, "two", Json::object({{"k", true}})})), R"([1, "two", {"k": true}])");
}

}  // namespace
