// Controller and clip files: what loads, how clips sample, and the errors bad files give.
#include <gtest/gtest.h>

#include "platform/animation/state_machine_behaviour.h"
#include "tests/platform/animation/animation_fixture.h"

using namespace engine;
using namespace animtest;

namespace {

class NoteEntry : public StateMachineBehaviour {};
// Registration makes the class available under its name to the "behaviours" list of a controller
// file. A name that is not registered is refused, as the UnknownBehaviour case below shows.
SAURHUNT_STATE_BEHAVIOUR(NoteEntry)

TEST(AnimationClipFile, SamplesSlerpedRotationsAndLerpedPositionsAndHoldsTheEnds) {
    auto nod = LoadAssetCached<AnimationClip>(kNod);
    ASSERT_EQ(nod->bones.size(), 1u);
    const BoneCurve& head = nod->bones[0];
    EXPECT_EQ(head.path, "root/spine/head");
    // The head goes from 0 to 30 degrees at mid-cycle and back, so a quarter of the way in it is
    // halfway up, at 15 degrees, and at 0.75 it is at 15 again on the way down.
    EXPECT_LT(Math::Angle(head.SampleRotation(0.25f), Math::Euler(15, 0, 0)), 0.05f);
    EXPECT_LT(Math::Angle(head.SampleRotation(0.5f), Math::Euler(30, 0, 0)), 0.05f);
    EXPECT_LT(Math::Angle(head.SampleRotation(0.75f), Math::Euler(15, 0, 0)), 0.05f);

    auto sweep = LoadAssetCached<AnimationClip>(kSweep);
    EXPECT_FLOAT_EQ(sweep->length, 1.0f);
    // FindBone gives an index, or -1 for a path the clip does not have, so a caller that is not
    // sure of the path has to check before indexing.
    const BoneCurve& root = sweep->bones[sweep->FindBone("root")];
    // The root moves from z = 0 to 4 in one second, so linear sampling gives 4 * 0.25 = 1.
    EXPECT_NEAR(root.SamplePosition(0.25f).z, 1.0f, 1e-5f);
    // Outside the keys the end keys hold.
    EXPECT_NEAR(root.SamplePosition(-1.0f).z, 0.0f, 1e-5f);
    // Three seconds is well past the one-second clip. The curve does not wrap the time, so
    // repeating a clip has to be done by whoever passes the time in.
    EXPECT_NEAR(root.SamplePosition(3.0f).z, 4.0f, 1e-5f);
    EXPECT_EQ(sweep->FindBone("nowhere"), -1);
}

TEST(AnimationClipFile, RotationsTakeTheShortWayAcrossZeroDegrees) {
    // The clip is built from text, so no file by this name is needed; the name is there for error
    // messages.
    auto clip = AnimationClip::FromJson(
        Json::parse(R"({"length": 1, "bones": {"a": {"rotation": [[0, [0, 350, 0]], [1, [0, 10, 0]]]}}})"),
        "wrap.clip.json");
    // Halfway from 350 to 10 is 0, not 180.
    EXPECT_LT(Math::Angle(clip->bones[0].SampleRotation(0.5f), Math::Identity()), 0.05f);
}

// One bad input for either of the two suites below, clips and controllers. The name becomes part
// of the gtest case name, so it has to be unique within its suite and made of letters and digits.
struct BadFile {
    const char* name;
    const char* json;
    const char* field;  // what the error must name
};

class BadClip : public ::testing::TestWithParam<BadFile> {};

// The parsed clip is dropped, as only the error counts. An exception of another type is not caught
// here, and gtest then reports the test as failed.
TEST_P(BadClip, NamesTheFileAndTheField) {
    const BadFile& c = GetParam();
    try {
        AnimationClip::FromJson(Json::parse(c.json), "bad.clip.json");
        FAIL() << "loaded";
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("bad.clip.json"), std::string::npos) << what;
        EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadClip,
    ::testing::Values(
        BadFile{"NoLength", R"({"bones": {}})", "field length"},
        BadFile{"ZeroLength", R"({"length": 0, "bones": {}})", "field length"},
        BadFile{"UnknownField", R"({"length": 1, "bones": {}, "loop": true})", "field loop"},
        BadFile{"BonesNotObject", R"({"length": 1, "bones": []})", "field bones"},
        BadFile{"AbsolutePath", R"({"length": 1, "bones": {"/root": {"rotation": [[0, [0,0,0]]]}}})",
                "bones[\"/root\"]"},
        BadFile{"NoKeys", R"({"length": 1, "bones": {"root": {}}})", "bones[\"root\"]"},
        BadFile{"KeysNotIncreasing",
                R"({"length": 1, "bones": {"root": {"rotation": [[0.5, [0,0,0]], [0.5, [1,0,0]]]}}})",
                "bones[\"root\"].rotation[1]"},
        BadFile{"KeyPastTheEnd", R"({"length": 1, "bones": {"root": {"position": [[2, [0,0,0]]]}}})",
                "bones[\"root\"].position[0]"},
        BadFile{"ShortVector", R"({"length": 1, "bones": {"root": {"rotation": [[0, [0, 0]]]}}})",
                "bones[\"root\"].rotation[0][1]"},
        BadFile{"UnknownChannel", R"({"length": 1, "bones": {"root": {"scale": [[0, [1,1,1]]]}}})",
                "bones[\"root\"].scale"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AnimatorControllerFile, ReadsParametersStatesAndOrdersAnyStateTransitionsFirst) {
    // The default state is deliberately not the first one, and the "any" transition stands second
    // among the transitions, so the checks can tell file order from the order after loading.
    auto c = Controller(R"({
        "parameters": [{"name": "State", "type": "int", "default": 3}, {"name": "Run", "type": "bool", "default": true},
                       {"name": "Speed", "type": "float", "default": 0.5}, {"name": "Jump", "type": "trigger"}],
        "defaultState": "Hero|Walk",
        "states": [{"name": "Hero|Idle", "clip": "animation/clips/still.clip.json"},
                   {"name": "Hero|Walk", "clip": "animation/clips/turned.clip.json", "speed": 2, "loop": false,
                    "behaviours": ["NoteEntry"]}],
        "transitions": [
            {"from": "Hero|Idle", "to": "Hero|Walk", "conditions": [{"parameter": "State", "mode": "Equals", "value": 1}]},
            {"from": "any", "to": "Hero|Idle", "conditions": [{"parameter": "Jump"}], "duration": 0.5,
             "fixedDuration": false, "canTransitionToSelf": true},
            {"from": "Hero|Walk", "to": "Hero|Idle", "exitTime": 0.9}]})");
    // The sizes are checked with ASSERT because the lines after them index into the lists.
    ASSERT_EQ(c->parameters.size(), 4u);
    EXPECT_EQ(c->parameters[0].defaultInt, 3);
    EXPECT_TRUE(c->parameters[1].defaultBool);
    EXPECT_FLOAT_EQ(c->parameters[2].defaultFloat, 0.5f);
    EXPECT_EQ(c->parameters[3].type, AnimatorControllerParameterType::Trigger);
    // State names are resolved to indices while loading: "Hero|Walk" is the second state, hence 1.
    EXPECT_EQ(c->defaultState, 1);
    // The clip lasts 2 s and the state plays it at speed 2. The length stays 2, so it is the
    // clip's own length and the speed is not divided into it.
    EXPECT_FLOAT_EQ(c->states[1].length(), 2.0f);
    EXPECT_FALSE(c->states[1].loop);
    EXPECT_EQ(c->states[1].behaviours, std::vector<std::string>{"NoteEntry"});
    ASSERT_EQ(c->transitions.size(), 3u);
    // The "any" transition was second in the file and is now first. The other two follow in their
    // file order, so Idle to Walk is at 1 and Walk to Idle at 2.
    EXPECT_EQ(c->transitions[0].from, AnimatorStateTransition::kAnyState);
    // The condition on Jump names no mode; for a trigger parameter it is filled in as Trigger.
    EXPECT_EQ(c->transitions[0].conditions[0].mode, AnimatorConditionMode::Trigger);
    EXPECT_FALSE(c->transitions[0].hasFixedDuration);
    EXPECT_TRUE(c->transitions[0].canTransitionToSelf);
    EXPECT_EQ(c->transitions[1].from, 0);
    // Giving an exitTime is what switches the flag on; the file has no separate field for it.
    EXPECT_TRUE(c->transitions[2].hasExitTime);
    EXPECT_FLOAT_EQ(c->transitions[2].exitTime, 0.9f);
}

TEST(AnimatorControllerFile, LoadsByPathOnceAndSharesTheClips) {
    auto a = LoadAssetCached<AnimatorController>("animation/check.controller.json");
    auto b = LoadAssetCached<AnimatorController>("animation/check.controller.json");
    // Both loads must give the very same object, not an equal copy. A change made to a loaded
    // controller is therefore seen by everything that uses that path.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->path, "animation/check.controller.json");
    // The clip is fetched again by its own path and must be the object the state holds, so
    // controllers and direct loads share one copy.
    EXPECT_EQ(a->states[0].clip, LoadAssetCached<AnimationClip>(a->states[0].clip->path));
}

class BadController : public ::testing::TestWithParam<BadFile> {};

// The same two demands as for clips: the message has to lead a person to the file and to the exact
// entry in it.
TEST_P(BadController, NamesTheFileAndTheField) {
    const BadFile& c = GetParam();
    try {
        AnimatorController::FromJson(Json::parse(c.json), "bad.controller.json");
        FAIL() << "loaded";
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("bad.controller.json"), std::string::npos) << what;
        EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
}

// Two states, A and B, so that a transition between them has valid ends. It is a macro because
// only string literals are joined when they stand side by side; a variable could not sit between
// the raw strings. Each use supplies the braces and commas around it.
#define ONE_STATE R"("states": [{"name": "A"}, {"name": "B"}])"
// A transition needs an exitTime or a condition. NoGate has neither, and as no single field is at
// fault the message names the whole transition; the cases about other fields add an exitTime or a
// condition so that this rule does not fire. A repeated name is blamed on the second entry, even
// when the two parameters differ in type. Int parameters take whole numbers only, both as default
// (0.5 fails) and in a condition (1.5 fails). canTransitionToSelf belongs to transitions from
// "any" and is refused on one from a named state.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadController,
    ::testing::Values(
        BadFile{"NoStates", R"({"parameters": []})", "field states"},
        BadFile{"UnknownTopField", R"({"states": [{"name": "A"}], "layers": []})", "field layers"},
        BadFile{"BadParameterType", R"({"parameters": [{"name": "P", "type": "string"}], )" ONE_STATE "}",
                "parameters[0].type"},
        BadFile{"IntDefaultNotWhole",
                R"({"parameters": [{"name": "P", "type": "int", "default": 0.5}], )" ONE_STATE "}",
                "parameters[0].default"},
        BadFile{"DuplicateParameter",
                R"({"parameters": [{"name": "P", "type": "int"}, {"name": "P", "type": "bool"}], )" ONE_STATE
                "}",
                "parameters[1].name"},
        BadFile{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name"},
        BadFile{"MissingClipFile", R"({"states": [{"name": "A", "clip": "animation/clips/none.clip.json"}]})",
                "states[0].clip"},
        BadFile{"UnknownBehaviour", R"({"states": [{"name": "A", "behaviours": ["NoSuchClass"]}]})",
                "states[0].behaviours[0]"},
        BadFile{"UnknownDefault", R"({"defaultState": "C", )" ONE_STATE "}", "field defaultState"},
        BadFile{"UnknownFrom",
                R"({)" ONE_STATE R"(, "transitions": [{"from": "C", "to": "A", "exitTime": 1}]})",
                "transitions[0].from"},
        BadFile{"MissingTo", R"({)" ONE_STATE R"(, "transitions": [{"from": "A", "exitTime": 1}]})",
                "transitions[0].to"},
        BadFile{"NoGate", R"({)" ONE_STATE R"(, "transitions": [{"from": "A", "to": "B"}]})",
                "transitions[0]"},
        BadFile{
            "UnknownConditionParameter",
            R"({)" ONE_STATE
            R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Q", "mode": "True"}]}]})",
            "transitions[0].conditions[0].parameter"},
        BadFile{
            "ModeDoesNotFitType",
            R"({"parameters": [{"name": "P", "type": "bool"}], )" ONE_STATE
            R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", "mode": "Greater", "value": 1}]}]})",
            "transitions[0].conditions[0].mode"},
        BadFile{
            "IntConditionNeedsWholeValue",
            R"({"parameters": [{"name": "P", "type": "int"}], )" ONE_STATE
            R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", "mode": "Equals", "value": 1.5}]}]})",
            "transitions[0].conditions[0].value"},
        BadFile{
            "IntConditionWithoutValue",
            R"({"parameters": [{"name": "P", "type": "int"}], )" ONE_STATE
            R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", "mode": "Less"}]}]})",
            "transitions[0].conditions[0].value"},
        BadFile{"NegativeDuration",
                R"({)" ONE_STATE
                R"(, "transitions": [{"from": "A", "to": "B", "exitTime": 1, "duration": -1}]})",
                "transitions[0].duration"},
        BadFile{"SelfFlagOnStateTransition",
                R"({)" ONE_STATE
                R"(, "transitions": [{"from": "A", "to": "B", "exitTime": 1, "canTransitionToSelf": true}]})",
                "transitions[0].canTransitionToSelf"}),
    [](const auto& p) { return std::string(p.param.name); });
#undef ONE_STATE

// The MissingClipFile case above looks only for the field. Here one message must carry both ends:
// the clip that could not be loaded and the state that asked for it, since many states may name
// the same file.
TEST(AnimatorControllerFile, AClipErrorNamesTheClipFileAndTheStateThatWantedIt) {
    try {
        AnimatorController::FromJson(
            Json::parse(R"({"states": [{"name": "A", "clip": "animation/clips/none.clip.json"}]})"),
            "bad.controller.json");
        FAIL() << "loaded";
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("animation/clips/none.clip.json"), std::string::npos) << what;
        EXPECT_NE(what.find("states[0].clip"), std::string::npos) << what;
    }
}

}  // namespace
