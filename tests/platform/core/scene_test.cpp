// Scene loading: plain loads at the end of the frame, asynchronous loads over frames,
// objects that survive loads, templates, and data errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "tests/platform/core/recorder.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

// Writes scenes and templates into a temporary assets folder, loads them into a world and checks
// what exists after each step. The fixture points Assets at that folder for the length of one
// test, and a test may add or rewrite files before a load. Loads run at once through LoadSceneNow,
// at the end of a frame through LoadScene, or over several frames through LoadSceneAsync, whose
// operation the tests poll while stepping the world. Broken scene data has to throw a DataError
// and leave no objects behind.
constexpr float kDt = 1.0f / 60;

// A throw-away assets folder with a few scenes and a template.
struct SceneFiles : ::testing::Test {
    std::filesystem::path dir;
    // Read before the constructor body changes the root. The destructor puts it back, or later
    // tests in the same process would look for their assets in a deleted folder.
    std::string savedRoot = Assets::Root();

    SceneFiles() {
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        dir = std::filesystem::path(tmp ? tmp : "/tmp") /
              ("scene_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an earlier run is emptied first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        // The place in this list is the build index: One is 0 and Two is 1, the number passed to
        // LoadScene below.
        Write("scenes/build.json", R"({"scenes": ["One", "Two"]})");
        Write("scenes/One.json",
              R"({"objects": [{"name": "InOne", "components": [{"type": "Recorder", "label": "one"}]}]})");
        std::string two = R"({"objects": [)";
        // Makes InTwo0 to InTwo11, with a comma before each entry except the first, since JSON
        // allows none at the end. Twelve objects give an asynchronous load something to spread
        // over frames.
        for (int i = 0; i < 12; ++i)
            two += std::string(i ? "," : "") + R"({"name": "InTwo)" + std::to_string(i) + R"("})";
        two += "]}";
        Write("scenes/Two.json", two);
        Write("templates/enemy.json", R"({"name": "Enemy", "tag": "enemy",
            "components": [{"type": "Recorder", "label": "tpl"}],
            "children": [{"name": "Eye", "position": [0, 1, 0]}]})");
        Assets::SetRoot(dir.string());
    }
    ~SceneFiles() override {
        Assets::SetRoot(savedRoot);
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // anything reads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

TEST_F(SceneFiles, PlainLoadTakesEffectAtTheEndOfTheFrame) {
    World world;
    world.LoadSceneNow("One");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    Recorder* r = GameObject::Find("InOne")->GetComponent<Recorder>();
    bool sawOld = false;
    // Runs in the middle of a frame. The lookup right after the call shows that LoadScene only
    // asks for the change; the scene is replaced once the frame is over.
    r->onUpdate = [&](Recorder&) {
        SceneManager::LoadScene(1);
        sawOld = GameObject::Find("InOne") != nullptr;  // the old scene is still there
    };
    world.Step(kDt);
    EXPECT_TRUE(sawOld);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
    EXPECT_EQ(GameObject::Find("InOne"), nullptr);
    EXPECT_NE(GameObject::Find("InTwo0"), nullptr);
}

TEST_F(SceneFiles, AsyncLoadReportsProgressThenReplacesTheScene) {
    World world;
    world.LoadSceneNow("One");
    auto op = SceneManager::LoadSceneAsync("Two");
    std::vector<float> progress;
    int frames = 0;
    // The limit of 20 frames keeps a load that never finishes from hanging the test; the assertion
    // after the loop then reports it.
    while (!op->isDone() && frames < 20) {
        world.Step(kDt);
        ++frames;
        progress.push_back(op->progress());
        if (!op->isDone()) {
            EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
            EXPECT_EQ(GameObject::Find("InTwo0"), nullptr);  // built but not yet loaded
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(frames, 3);
    // Progress may stand still between frames but must not go back, and the last value, read in
    // the frame that finished, is 1.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
    EXPECT_NE(GameObject::Find("InTwo11"), nullptr);
}

// The operation is taken by value, so the sequence keeps its own share of it while it is
// suspended. The flag is a reference and has to outlive the sequence.
Sequence LoadAndNote(std::shared_ptr<AsyncOperation> op, bool& done) {
    co_await WaitUntilDone(op);
    done = true;
}

TEST_F(SceneFiles, SequenceWaitingOnAnAsyncLoadResumesWhenDone) {
    World world;
    world.LoadSceneNow("One");
    GameObject* keeper = GameObject::Create("Keeper");
    // The sequence runs on a component of this object. Without the mark the load would take the
    // object away together with scene One, and nothing would be left to resume.
    DontDestroyOnLoad(keeper);
    Recorder* r = keeper->AddComponent<Recorder>();
    bool done = false;
    auto op = SceneManager::LoadSceneAsync("Two");
    r->StartCoroutine(LoadAndNote(op, done));
    for (int i = 0; i < 20 && !done; ++i) world.Step(kDt);
    EXPECT_TRUE(done);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneFiles, ObjectsMarkedToSurviveLoadsKeepTheirState) {
    World world;
    world.LoadSceneNow("One");
    GameObject* keeper = GameObject::Create("Keeper");
    Recorder* r = keeper->AddComponent<Recorder>();
    r->label = "kept";
    DontDestroyOnLoad(keeper);
    world.LoadSceneNow("Two");
    world.LoadSceneNow("One");
    GameObject* found = GameObject::Find("Keeper");
    // The same address shows that the object itself was carried through both loads, not rebuilt or
    // copied.
    ASSERT_EQ(found, keeper);
    EXPECT_EQ(found->GetComponent<Recorder>()->label, "kept");
    EXPECT_TRUE(found->scene()->persistent);
}

TEST_F(SceneFiles, TemplatesAreCopiedAtAPoseWithOverrides) {
    World world;
    auto tpl = Resources::LoadTemplate("templates/enemy");
    GameObject* e = Instantiate(*tpl, Vector3(3, 0, 0), Math::Euler(0, 90, 0));
    EXPECT_EQ(e->tag, "enemy");
    EXPECT_FLOAT_EQ(e->transform()->position().x, 3);
    // The eye sits 1 above its root, and a turn about y leaves its height alone, so only x needs
    // the offset of 3.
    EXPECT_NEAR(e->transform()->Find("Eye")->position().y, 1, 1e-5);

    // The entry changes the template in two ways: its Recorder data goes onto the Recorder the
    // template already has, and the override finds the child by name and raises Eye from 1 to 2.
    Write("scenes/Placed.json", R"({"objects": [{"template": "templates/enemy.json", "name": "Boss",
        "components": [{"type": "Recorder", "label": "boss"}],
        "overrides": {"Eye": {"position": [0, 2, 0]}}}]})");
    world.LoadSceneNow("Placed");
    GameObject* boss = GameObject::Find("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetComponents<Recorder>().size(), 1u);  // merged, not added
    EXPECT_EQ(boss->GetComponent<Recorder>()->label, "boss");
    EXPECT_NEAR(boss->transform()->Find("Eye")->localPosition().y, 2, 1e-5);
}

// A load, plain or in slices, lets go of the templates it was built from; one held by
// someone (a spawner's prefab) stays the same, a let-go one is read afresh next time.
TEST_F(SceneFiles, ALoadKeepsOnlyTheTemplatesSomeoneHolds) {
    World world;
    Write("templates/rock.json", R"({"name": "Rock"})");
    Write("scenes/Placed.json", R"({"objects": [{"template": "templates/enemy.json", "name": "Boss"},
        {"template": "templates/rock.json", "name": "Stone"}]})");
    for (const bool async : {false, true}) {
        // The pass before this one left "Pebble" in the file, so the second pass has to start from
        // "Rock" again.
        Write("templates/rock.json", R"({"name": "Rock"})");
        // Holding this pointer is what should keep the enemy template through the load; nothing in
        // the test holds the rock one.
        auto held = Resources::LoadTemplate("templates/enemy");
        if (async) {
            auto op = SceneManager::LoadSceneAsync("Placed");
            for (int i = 0; i < 20 && !op->isDone(); ++i) world.Step(kDt);
            ASSERT_TRUE(op->isDone());
        } else {
            world.LoadSceneNow("Placed");
        }
        ASSERT_NE(GameObject::Find("Stone"), nullptr) << async;
        // Changed after the load on purpose: a rock template that was still kept would go on
        // saying "Rock", and only a fresh read gives "Pebble".
        Write("templates/rock.json", R"({"name": "Pebble"})");
        // Compares pointers, so an equal template read a second time would not pass.
        EXPECT_EQ(Resources::LoadTemplate("templates/enemy"), held) << async;
        EXPECT_EQ(Resources::LoadTemplate("templates/rock")->tree["name"], "Pebble") << async;
    }
}

// "./" in a template is relative to the template's own root, wherever it is placed: at a
// scene's top level, below another object, or inside another template.
TEST_F(SceneFiles, TemplateRelativeReferencesResolveInsideTheTemplateWhereverItIsPlaced) {
    Write("templates/eyed.json", R"({"name": "Eyed",
        "components": [{"type": "Recorder", "other": "./Eye"}],
        "children": [{"name": "Eye"}]})");
    // Puts the eyed template two levels down inside another one, so "./Eye" would miss if it were
    // resolved from Holder or from Slot.
    Write("templates/holder.json", R"({"name": "Holder", "children": [{"name": "Slot",
        "children": [{"template": "templates/eyed.json", "name": "Inner"}]}]})");
    // Stand has a "./" reference of its own and also holds a placed template, so both starting
    // points occur within one tree.
    Write("scenes/Nested.json", R"({"objects": [
        {"template": "templates/eyed.json", "name": "Top"},
        {"name": "Stand", "components": [{"type": "Recorder", "other": "./Base"}],
         "children": [{"name": "Base"}, {"template": "templates/eyed.json", "name": "Below"}]},
        {"template": "templates/holder.json", "name": "Outer"}]})");
    World world;
    world.LoadSceneNow("Nested");
    for (const char* path : {"/Top", "/Stand/Below", "/Outer/Slot/Inner"}) {
        GameObject* placed = GameObject::Find(path);
        ASSERT_NE(placed, nullptr) << path;
        GameObject* eye = placed->GetComponent<Recorder>()->other.Get();
        ASSERT_NE(eye, nullptr) << path;
        // Each placement has an eye of the same name, and the parent tells whether the reference
        // found its own.
        EXPECT_EQ(eye->transform()->parent(), placed->transform()) << path;
    }
    // A scene's own entries keep resolving from their top-level object.
    EXPECT_EQ(GameObject::Find("/Stand")->GetComponent<Recorder>()->other.Get(),
              GameObject::Find("/Stand/Base"));
}

struct BadData {
    const char* scene;
    const char* expected;  // part of the message
};

// The fixture is already a gtest test class, so the parameter comes in through the interface
// alone. Each case gets a fresh assets folder.
class SceneErrorTest : public SceneFiles, public ::testing::WithParamInterface<BadData> {};

TEST_P(SceneErrorTest, ErrorsNameTheFileObjectAndField) {
    Write("scenes/Bad.json", GetParam().scene);
    World world;
    try {
        world.LoadSceneNow("Bad");
        // Reached only if the load did not throw; it ends the test there.
        FAIL() << "expected a data error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
    // Matters most where the failure comes late: in the first case A is the parent of the object
    // whose component is refused, and it must not remain either.
    EXPECT_TRUE(world.LiveObjects().empty());  // nothing half-built stays behind
}

// Each expected text is the part of the message that the case is about. Misspelled names such as
// "positon" and "colour" must be refused and not skipped, and bad JSON is reported with its place
// in the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrorTest,
    ::testing::Values(
        BadData{
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
            "scenes/Bad.json: object /A/B: field components: unknown component type \"Nope\""},
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "updates": "many"}]}]})",
                "object /A: field Recorder.updates: expected a whole number"},
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "colour": 1}]}]})",
                "field Recorder.colour: Recorder has no field \"colour\""},
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "/Missing"}]}]})",
                "object /A: field Recorder.other: no object at \"/Missing\""},
        BadData{R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", "field positon: unknown key"},
        BadData{R"({"objects": [{"name": "A", "position": [0, 0]}]})",
                "field position: expected an array of 3"},
        BadData{R"({"objects": [{"name": "A", "template": "templates/none.json"}]})", "field template:"},
        BadData{R"({"objects": [ {"name": "A"}, ]})", "scenes/Bad.json: not valid JSON: at line 1"},
        BadData{R"([1, 2])", "a scene file is"}));

TEST_F(SceneFiles, MissingSceneAndPathsOutsideTheAssetsAreErrors) {
    World world;
    EXPECT_THROW(world.LoadSceneNow("Absent"), DataError);
    // Asset paths count from the root folder, and neither a climb out of it nor an absolute path
    // is accepted.
    EXPECT_THROW(Assets::ReadJson("../etc/passwd"), DataError);
    EXPECT_THROW(Assets::ReadJson("/etc/passwd"), DataError);
}

}  // namespace
