// Tweens: loops and counts, delays and begin actions, time kinds, the end of a tween with
// its object, turns, UI positions and colours, and the named-argument form with messages.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween_args.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

using namespace engine;

namespace {

// One step is 0.1 s, and the tween durations and delays here are multiples of it, so times turn
// into whole frame counts: 0.5 s is 5 frames, a 0.3 s delay is 3.
constexpr float kDt = 0.1f;

// world is declared before go, so it is built first and already exists when the box is created. A
// test sets up its tweens, then moves time on only through Frames.
struct TweenTest : ::testing::Test {
    World world;
    GameObject* go = GameObject::Create("Box");
    // The time scale is static and outlives the test. Without this reset, a test that sets it to 0
    // would freeze game time for the tests after it.
    ~TweenTest() override { Time::timeScale = 1; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    float X() const { return go->transform()->localScale().x; }
};

struct LoopCase {
    const char* name;
    // Applied to a tween that is already made but has not yet played a frame.
    std::function<void(TweenHandle&)> shape;
    int framesToComplete;  // -1: still running after 40 frames
    float endScaleX;       // where it stands after the last frame run
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, CountsItsLegsAndLandsOnTheRightEnd) {
    // Scale x from 1 to 3 over 0.5 s: 5 frames a leg.
    int completions = 0;
    TweenHandle h = Tweens::Scale(*go, {3, 3, 3}, 0.5f);
    // The loop or delay is set before the first frame, so no time has yet been counted against the
    // plain tween.
    GetParam().shape(h);
    h.SetOnComplete([&] { ++completions; });
    int frames = GetParam().framesToComplete < 0 ? 40 : GetParam().framesToComplete;
    // Stopping one frame short catches a tween that ends too early; the single frame after it
    // catches one that ends too late. The endless case has no completion at frame 39 or at frame
    // 40.
    Frames(frames - 1);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, GetParam().framesToComplete < 0 ? 0 : 1);
    // The handle goes dead in the same frame as the completion call, not one later.
    EXPECT_EQ(h.IsAlive(), GetParam().framesToComplete < 0);
    EXPECT_NEAR(X(), GetParam().endScaleX, 1e-4f);
}

// Frames are legs times 5, plus the delay: three legs take 15, and a 0.3 s delay gives 3 + 5 = 8.
// An even number of ping-pong legs ends at 1, an odd number at 3. A repeat starts each cycle from
// 1 again, so it ends at 3 whatever the count.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(
        LoopCase{"Once", [](TweenHandle& h) { h.SetOnce(); }, 5, 3},
        LoopCase{"PingPongTwoLegsEndsAtTheStart", [](TweenHandle& h) { h.SetPingPong(2); }, 10, 1},
        LoopCase{"PingPongThreeLegsEndsAtTheEnd", [](TweenHandle& h) { h.SetPingPong(3); }, 15, 3},
        LoopCase{"PingPongCountZeroPlaysOneLeg", [](TweenHandle& h) { h.SetPingPong(0); }, 5, 3},
        LoopCase{"RepeatThreeCycles", [](TweenHandle& h) { h.SetRepeat(3); }, 15, 3},
        // 40 frames = 8 legs: back at the start, still going.
        LoopCase{"PingPongEndless", [](TweenHandle& h) { h.SetPingPong(-1); }, -1, 1},
        LoopCase{"DelayedOnce", [](TweenHandle& h) { h.SetDelay(0.3f); }, 8, 3}),
    [](const ::testing::TestParamInfo<LoopCase>& p) { return std::string(p.param.name); });

TEST_F(TweenTest, BeginActionRunsAfterTheDelayAndSetsTheStartValue) {
    bool begun = false;
    Tweens::Scale(*go, {3, 3, 3}, 1.0f).SetDelay(0.2f).SetEase(Ease::Linear).SetOnBegin([&] {
        begun = true;
        go->transform()->SetLocalScale({2, 2, 2});
    });
    // Only 0.1 s of the 0.2 s delay has gone by, so neither the action nor the tween has touched
    // the scale.
    Frames(1);
    EXPECT_FALSE(begun);
    EXPECT_FLOAT_EQ(X(), 1);
    Frames(1);  // the delay ends exactly here: begun, nothing of the tween played yet
    EXPECT_TRUE(begun);
    EXPECT_NEAR(X(), 2, 1e-5f);
    Frames(5);  // half way from the begin action's 2 to 3
    // Linear from 2 to 3 at half time is 2 + 0.5 x 1 = 2.5. A start value taken when the tween was
    // made would give 1 + 0.5 x 2 = 2, so the tween must read its start after the begin action.
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroButUnscaledTweensGoOn) {
    TweenHandle game = Tweens::Scale(*go, {3, 3, 3}, 0.5f);
    GameObject* other = GameObject::Create("Other");
    TweenHandle real = Tweens::Scale(*other, {3, 3, 3}, 0.5f).SetUnscaledTime();
    // Both tweens already exist when game time stops. Frames still passes 0.1 s a step, which only
    // the unscaled tween counts, so it finishes in 5 frames while the other stays at its start.
    Time::timeScale = 0;
    Frames(5);
    EXPECT_TRUE(game.IsAlive());
    EXPECT_FLOAT_EQ(X(), 1);
    EXPECT_FALSE(real.IsAlive());
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 3);
}

TEST_F(TweenTest, ATweenEndsWithItsObjectAndCancelsWithoutCompletion) {
    int completions = 0;
    GameObject* doomed = GameObject::Create("Doomed");
    TweenHandle a = Tweens::Scale(*doomed, {3, 3, 3}, 0.5f).SetOnComplete([&] { ++completions; });
    TweenHandle b = Tweens::Scale(*go, {3, 3, 3}, 0.5f).SetOnComplete([&] { ++completions; });
    TweenHandle c = Tweens::Rotate(*go, {0, 90, 0}, 0.5f).SetOnComplete([&] { ++completions; });
    Frames(1);
    // Destroyed one frame into a five-frame tween, so a is cut off part way and its completion
    // must stay silent.
    Destroy(doomed);
    // The two left on this object are b and c; a scale and a turn run side by side on one object.
    EXPECT_EQ(Tweens::Count(*go), 2);
    Tweens::CancelAll(*go);
    // Twice the tweens' length, so one that had survived would have completed by now.
    Frames(10);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a.IsAlive() || b.IsAlive() || c.IsAlive());
    EXPECT_EQ(Tweens::Count(*go), 0);
}

TEST_F(TweenTest, RepeatedTurnsAddUpAndACompletionMayStartTheNextTween) {
    // Each cycle of a relative turn starts from where the last one ended: -90 twice is -180, which
    // reads back as 180. A repeated Scale differs, as it goes back to its start value.
    Tweens::RotateBy(*go, {0, 0, 1}, -90, 0.5f).SetRepeat(2);
    Frames(10);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 180, 1e-3f);  // two quarter turns back

    int started = 0;
    // The lambda holds started and itself by reference, so both must outlive the frames run below.
    std::function<void()> again = [&] {
        // Completions one and two each start another tween and the third does not, so started ends
        // at 3. Each tween lasts one frame, and six frames leave room for a follow-up that begins
        // a frame later.
        if (++started < 3) Tweens::Scale(*go, {1, 1, 1}, 0.1f).SetOnComplete(again);
    };
    Tweens::Scale(*go, {1, 1, 1}, 0.1f).SetOnComplete(again);
    Frames(6);
    EXPECT_EQ(started, 3);
}

TEST_F(TweenTest, UiElementsMoveByScreenPointAndTakeColourAndAlpha) {
    Screen::SetSize(1280, 720);
    world.LoadSceneFromJson("T", Json::parse(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1280, 720]}],
       "children": [{"name": "Coin", "components": [
         {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [40, 40]},
         {"type": "Image"}, {"type": "CanvasGroup"}]}]}]})"));
    GameObject* coin = GameObject::Find("Coin");
    // The target is the screen point (960, 180). Measured from the middle (640, 360) at one pixel
    // per canvas unit, that is an anchored position of (320, -180).
    Tweens::Move(*coin, {1280 * 0.75f, 720 * 0.25f, 0}, 0.5f);
    Tweens::Colour(*coin, Color{1, 0, 0, 1}, 0.5f);
    // Alpha goes to the CanvasGroup and Colour to the Image, so the two do not clash: the image's
    // own alpha is still 1 at the end.
    Tweens::Alpha(*coin, 0.25f, 0.5f);
    Frames(5);
    auto* rect = coin->GetComponent<RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition.x, 320, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition.y, -180, 0.01f);
    EXPECT_EQ(coin->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(coin->GetComponent<CanvasGroup>()->alpha(), 0.25f);
}

// Takes the messages of the named-argument form.
class TweenListener final : public Component {
    SAURHUNT_COMPONENT(TweenListener)
public:
    // One entry for each update message, in order of arrival.
    std::vector<Vector3> values;
    int completions = 0;
    void UpdateToValue(Vector3 v) { values.push_back(v); }
    void Done() { ++completions; }
};

}  // namespace

// Registers the methods under the strings that the tween arguments name; "onupdate" and
// "oncomplete" must spell them the same way.
SAURHUNT_REFLECT(TweenListener) {
    t.Method("UpdateToValue", &TweenListener::UpdateToValue);
    t.Method("Done", &TweenListener::Done);
}

namespace {

TEST_F(TweenTest, NamedArgumentsSendUpdatesAndCompletionAsMessages) {
    auto* listener = go->AddComponent<TweenListener>();
    GameObject* other = GameObject::Create("Target");
    // A second listener on another object shows which of the two a message reached.
    auto* target = other->AddComponent<TweenListener>();
    // No target is given for the updates, so they go to the tweened object itself, while
    // "oncompletetarget" sends the completion to the other one.
    Tweens::ValueTo(*go, {{"from", Vector3(0, 0, 0)},
                          {"to", Vector3(10, 0, 0)},
                          {"time", 0.5f},
                          {"easetype", Ease::Linear},
                          {"onupdate", "UpdateToValue"},
                          {"oncomplete", "Done"},
                          {"oncompletetarget", other}});
    Frames(5);
    // One update a frame for 5 frames. The check stops the test on a wrong count, as the lines
    // below index into the list.
    ASSERT_EQ(listener->values.size(), 5u);
    // The second frame is at 0.2 of 0.5 s, so the value is 10 x 0.4 = 4.
    EXPECT_NEAR(listener->values[1].x, 4, 1e-4f);
    EXPECT_FLOAT_EQ(listener->values.back().x, 10);
    EXPECT_EQ(listener->completions, 0);
    EXPECT_EQ(target->completions, 1);

    // With no count given, the loop has no end: 20 frames are two full legs of 1 s, and the tween
    // is still counted afterwards.
    Tweens::ScaleTo(*other, {{"scale", Vector3(2, 2, 2)}, {"time", 1}, {"looptype", TweenLoop::PingPong}});
    Frames(20);  // back and forth, endlessly
    EXPECT_EQ(Tweens::Count(*other), 1);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum's own entries, so a curve added there is checked here too.
    for (const auto& [name, ease] : EnumTraits<Ease>::Entries()) {
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-3f) << name;
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-3f) << name;
    }
    // At half time OutQuad stands at 0.75 and InQuad at 0.25, which tells the fast start from the
    // slow one; the end points alone could not.
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

}  // namespace
