// Timed sequences and delayed calls under time scales, deactivation and destroy.
#include <gtest/gtest.h>

#include "tests/platform/core/recorder.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

constexpr float kDt = 1.0f / 60;

// The delay is copied into the suspended sequence, but the list is held by reference, so it has to
// stay alive until the last note is written.
Sequence WaitThenNote(float seconds, std::vector<std::string>& out) {
    out.push_back("begin");
    co_await WaitForSeconds(seconds);
    out.push_back("after wait");
}

Sequence Inner(std::vector<std::string>& out) {
    out.push_back("inner");
    co_await NextFrame();
    out.push_back("inner done");
}

// Awaiting another sequence suspends this one until the inner one has finished.
Sequence Outer(std::vector<std::string>& out) {
    co_await Inner(out);
    out.push_back("outer done");
}

// The member order matters: the world has to be there before the object is created, and the object
// before its component.
struct SequenceTest : ::testing::Test {
    World world;
    GameObject* go = GameObject::Create("Seq");
    Recorder* host = go->AddComponent<Recorder>();
    std::vector<std::string> notes;
    // Runs after the member initializers, so it also drops whatever the host noted while it was
    // being added.
    SequenceTest() { Journal().clear(); }
    // Frames until `notes` gains "after wait" or the limit; returns the frames run.
    int FramesUntilDone(int limit, float dt = kDt) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(dt);
            // Looks at the last note alone, which works because the sequence writes nothing after
            // it.
            if (!notes.empty() && notes.back() == "after wait") return i;
        }
        return -1;
    }
};

TEST_F(SequenceTest, RunsAtOnceUpToTheFirstWait) {
    // No frame has been stepped here, so "begin" can only come from StartCoroutine itself.
    host->StartCoroutine(WaitThenNote(1.0f, notes));
    EXPECT_EQ(notes, std::vector<std::string>{"begin"});
}

struct ScaleCase {
    float timeScale;
    float wait;
    float dt;
    int expectedFrames;  // -1: never within the limit
};

class SequenceTimeScaleTest : public SequenceTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SequenceTimeScaleTest, WaitCountsGameTime) {
    const ScaleCase c = GetParam();
    Time::timeScale = c.timeScale;
    host->StartCoroutine(WaitThenNote(c.wait, notes));
    EXPECT_EQ(FramesUntilDone(2000, c.dt), c.expectedFrames);
}

// The expected count is wait / (dt * timeScale): 2 / 0.25 = 8, and 0.2 / (0.25 * 0.01) = 80. At
// scale 0 the frames add nothing, so the search runs through its 2000 steps and returns -1.
INSTANTIATE_TEST_SUITE_P(Scales, SequenceTimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 1.0f, 1.0f / 60, 60},
                                           ScaleCase{1.0f, 2.0f, 0.25f, 8},
                                           // 0.01 stretches the wait a hundredfold: 0.2 s takes 20 s.
                                           ScaleCase{0.01f, 0.2f, 0.25f, 80},
                                           // Time scale 0 stops game time: the wait never ends.
                                           ScaleCase{0.0f, 0.1f, 1.0f / 60, -1}));

TEST_F(SequenceTest, TimeScaleZeroStopsFixedSteps) {
    struct Counter : Recorder {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = go->AddComponent<Counter>();
    // The counts below match a fixed step of 0.02 s. This frame, about 0.0167 s, is too short for
    // one, but its remainder carries over and keeps the next 50 frames clear of rounding: 1.0167 /
    // 0.02 is 50.8, so 50 steps.
    world.Step(kDt);
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_EQ(c->fixed, 50);
    Time::timeScale = 0;
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_EQ(c->fixed, 50);
    Time::timeScale = 0.01f;
    for (int i = 0; i < 100; ++i) world.Step(0.02f);  // 2 s real = 0.02 s of game time
    // Game time is now about 1.0367 s, or 51.8 fixed steps, so one more has run. The 50 frames at
    // scale 0 left nothing to catch up on.
    EXPECT_EQ(c->fixed, 51);
}

TEST_F(SequenceTest, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
    host->StartCoroutine(WaitThenNote(0.1f, notes));
    // Switching off and on again happens without a step between, so the sequence must end at the
    // moment of deactivation and not at the next frame.
    go->SetActive(false);
    go->SetActive(true);  // coming back does not revive it
    // 30 frames are 0.5 s, five times the wait, so a sequence that was still alive would have
    // finished.
    EXPECT_EQ(FramesUntilDone(30), -1);
    EXPECT_EQ(world.RunningSequenceCount(), 0u);

    notes.clear();
    host->StartCoroutine(WaitThenNote(0.1f, notes));
    Destroy(go);
    EXPECT_EQ(FramesUntilDone(30), -1);
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StopAllCoroutinesEndsOnlyThatComponentsSequences) {
    // Put on the same object as host, so the test can tell stopping per component from stopping
    // per object.
    Recorder* other = go->AddComponent<Recorder>();
    std::vector<std::string> otherNotes;
    host->StartCoroutine(WaitThenNote(0.1f, notes));
    other->StartCoroutine(WaitThenNote(0.1f, otherNotes));
    host->StopAllCoroutines();
    // 10 frames are about 0.167 s, enough for the 0.1 s wait of the sequence that was not stopped.
    for (int i = 0; i < 10; ++i) world.Step(kDt);
    EXPECT_EQ(notes, std::vector<std::string>{"begin"});
    EXPECT_EQ(otherNotes.back(), "after wait");
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndInsideTheOuterOne) {
    host->StartCoroutine(Outer(notes));
    EXPECT_EQ(notes, std::vector<std::string>{"inner"});
    // One step is enough for both: when the inner sequence ends, the outer one goes on in the same
    // frame instead of waiting for the next.
    world.Step(kDt);
    EXPECT_EQ(notes, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(SequenceTest, DelayedCallRunsOnceAfterGameTimeAndCanBeCancelled) {
    // Lets Start run first, so that after the clear the journal can hold nothing but the delayed
    // calls.
    world.Step(kDt);
    Journal().clear();
    host->Invoke("Ping", 0.5f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    // 0.5 s is 30 frames of 1/60 s. After 29 frames, about 0.483 s, the call is not yet due; the
    // next step brings it.
    for (int i = 0; i < 29; ++i) world.Step(kDt);
    EXPECT_TRUE(Journal().empty());
    world.Step(kDt);
    EXPECT_EQ(Journal(), std::vector<std::string>{"r.Ping"});
    // Another full second passes, so a call that repeated every 0.5 s would show up here.
    for (int i = 0; i < 60; ++i) world.Step(kDt);
    EXPECT_EQ(Journal().size(), 1u);

    host->Invoke("Ping", 0.1f);
    host->CancelInvoke("Ping");
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    EXPECT_EQ(Journal().size(), 1u);

    Time::timeScale = 0;
    host->Invoke("Ping", 0.1f);
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    EXPECT_EQ(Journal().size(), 1u);  // no game time passes at scale 0
}

TEST_F(SequenceTest, DelayedCallOfADestroyedComponentNeverRuns) {
    host->Invoke("Ping", 0.05f);
    Destroy(go);
    for (int i = 0; i < 10; ++i) world.Step(kDt);
    // Searches for the one entry instead of expecting an empty journal, because destroying the
    // object leaves entries of its own.
    EXPECT_TRUE(std::find(Journal().begin(), Journal().end(), "r.Ping") == Journal().end());
}

}  // namespace

namespace {

// Notes each frame's system Update into the shared journal.
struct NotingSystem : System {
    // Starts at a value that no frame time can have, so an Update that never ran is noticed.
    float lastDt = -1;
    void Update(float dt) override {
        lastDt = dt;
        Journal().push_back("system.Update");
    }
};

// Has no end of its own and is dropped with its host. It waits before it writes, so starting it
// leaves no entry.
Sequence NoteEachFrame() {
    for (;;) {
        co_await NextFrame();
        Journal().push_back("sequence");
    }
}

}  // namespace

TEST_F(SequenceTest, SystemsUpdateAfterComponentsAndBeforeSequencesInGameTime) {
    auto& system = world.GetSystem<NotingSystem>();
    host->onUpdate = [](Recorder&) { Journal().push_back("component.Update"); };
    host->StartCoroutine(NoteEachFrame());
    world.Step(kDt);  // Start runs in this frame
    // Drops the first frame's entries, Start included, so the comparison below sees exactly one
    // frame.
    Journal().clear();
    Time::timeScale = 0.5f;
    world.Step(kDt);
    Time::timeScale = 1.0f;
    EXPECT_EQ(Journal(), (std::vector<std::string>{"component.Update", "system.Update", "sequence"}));
    // The system is handed scaled time: half of 1/60 s at scale 0.5.
    EXPECT_FLOAT_EQ(system.lastDt, kDt * 0.5f);
}
