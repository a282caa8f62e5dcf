// The actor's acting and the widget stack, on small worlds made in code.
#include <gtest/gtest.h>

#include "game/ui/actor.h"
#include "game/ui/w_game_settings.h"
#include "game/ui/widget_manager.h"
#include "game/ui/widget_tween.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;
using Tandril::Actor::ActingType;
using Tandril::Actor::Actor;
using Tandril::Widget::Widget;
using Tandril::Widget::WidgetManager;
using Tandril::Widget::WidgetName;

// Exercises the Actor's tweened acting and the WidgetManager's stack on objects built in code.
// Most actor tests get their actor from Make, fill in its ActorData, call PerformActing and let
// real time run before they read the transform, the live tween count and the start and stop
// counters. The stack tests share one canvas and one manager, push and pop by WidgetName, then
// look at m_stack, whose front is the top widget, and at m_pooledWidgets. A pop may end in
// destruction, so widgets they need later are fetched with Top() beforehand.
struct ActorTest : gametest::GameWorld {
    Actor* Make(ActingType type) {
        GameObject* o = GameObject::Create("Actor");
        o->AddComponent<engine::RectTransform>();
        Actor* a = o->AddComponent<Actor>();
        a->type = type;
        a->ActorData.IsActive = true;
        // Half a second per cycle sets the waits in the tests: 0.6 s covers one cycle, 1.6 s three
        // and 3.1 s six.
        a->ActorData.Time = 0.5f;
        // Both listeners count into the fixture, not into the actor, so two actors in one test
        // would add to the same numbers.
        a->OnStart.AddListener([this](const engine::MessageArg&) { ++starts; });
        a->OnStop.AddListener([this](const engine::MessageArg&) { ++stops; });
        return a;
    }
    int starts = 0, stops = 0;
};

TEST_F(ActorTest, OnceScalePlaysOneCycleAndReverseGoesBack) {
    Actor* a = Make(ActingType::Scale);
    a->ActorData.IsOnce = true;
    a->ActorData.From = {1, 1, 1, 1};
    a->ActorData.To = {2, 2, 2, 1};
    a->PerformActing();
    RunReal(0.6);
    EXPECT_EQ(a->transform()->localScale(), engine::Vector3(2, 2, 2));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    // Starts from the state the forward run left. The counters are not reset in between, so the 2
    // stops below are one for each direction.
    a->PerformReverseActing();
    RunReal(0.6);
    EXPECT_EQ(a->transform()->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(starts, 1);  // reverse acting raises no start
    EXPECT_EQ(stops, 2);
}

TEST_F(ActorTest, LoopingScaleRunsUntilDisabledAndMarksItselfActing) {
    Actor* a = Make(ActingType::Scale);
    a->ActorData.IsLoop = true;
    a->ActorData.From = {1, 1, 1, 1};
    a->ActorData.To = {3, 3, 3, 1};
    a->PerformActing();
    // Just over six cycles, so a loop that ended after one or a few of them would already have
    // raised a stop.
    RunReal(3.1);
    EXPECT_TRUE(a->ActorData.IsActing);
    EXPECT_EQ(stops, 0);
    EXPECT_GT(engine::Tweens::Count(*a->gameObject()), 0);
    // The count is read right after this call with no frame in between, so switching the object
    // off has to drop its tweens at once.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Tweens::Count(*a->gameObject()), 0);
}

TEST_F(ActorTest, InactiveActorsDoNothingAtAll) {
    Actor* a = Make(ActingType::Scale);
    a->ActorData.IsActive = false;
    a->ActorData.IsOnce = true;
    a->PerformActing();
    a->PerformReverseActing();
    RunReal(1);
    // Neither counter goes down, so a sum of 0 means both are 0.
    EXPECT_EQ(starts + stops, 0);
    // The refused calls must not use up the first run; it is still ahead for when the actor
    // becomes active.
    EXPECT_TRUE(a->onFirstRun());
}

TEST_F(ActorTest, StartOverPositionRestartsWithAStartEachCycleAndNeverStops) {
    Actor* a = Make(ActingType::Position);
    a->ActorData.LoopType = Tandril::Actor::LoopType::StartOver;
    a->ActorData.From = {0, 0, 0, 0};
    a->ActorData.To = {0.5f, 0.5f, 0, 0};
    a->PerformActing();
    // 1.6 s at 0.5 s a cycle is 3.2 cycles, with starts near 0, 0.5, 1.0 and 1.5 s. Asking for at
    // least 3 leaves room for frame timing.
    RunReal(1.6);
    EXPECT_GE(starts, 3);
    EXPECT_EQ(stops, 0);
}

TEST_F(ActorTest, RotationWithNeitherLoopNorOnceIsNoTween) {
    Actor* a = Make(ActingType::Rotation);
    // Make sets neither IsLoop nor IsOnce. The start event is still raised, so a listener can hear
    // a start that no tween follows.
    a->PerformActing();
    EXPECT_EQ(engine::Tweens::Count(*a->gameObject()), 0);
    EXPECT_EQ(starts, 1);
}

TEST_F(ActorTest, DoPositionTweenWorksOnAFreshActor) {
    GameObject* o = GameObject::Create("Coin");
    // No ActorData is filled in and no frame runs before the call, so DoPositionTween has to
    // manage with a newly added component.
    Actor* a = o->AddComponent<Actor>();
    int stopped = 0;
    a->OnStop.AddListener([&](const engine::MessageArg&) { ++stopped; });
    a->DoPositionTween({1, 2, 3}, {5, 2, 3}, 1.0f, 0, engine::Ease::InExpo);
    // Read before time moves on: the call itself puts the object at the start point, without
    // waiting for the first tween step.
    EXPECT_EQ(o->transform()->position(), engine::Vector3(1, 2, 3));
    RunReal(1.1);
    EXPECT_EQ(o->transform()->position(), engine::Vector3(5, 2, 3));
    EXPECT_EQ(stopped, 1);
}

// --- the widget stack ----------------------------------------------------------------------

struct WidgetStack : gametest::GameWorld {
    WidgetManager* manager = nullptr;
    GameObject* canvas = nullptr;
    // The canvas with its "Parent" tag exists before the manager, and the one frame lets the
    // manager start up before the first push. Pushed widgets are expected under this canvas.
    WidgetStack() {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->tag = "Parent";
        manager = GameObject::Create("WidgetManager")->AddComponent<WidgetManager>();
        Frames(1);
    }
    // Null for an empty stack, and also when the front handle's widget has been destroyed, so
    // callers that dereference it need a widget known to be alive.
    Widget* Top() const { return manager->m_stack.empty() ? nullptr : manager->m_stack.front().Get(); }
};

TEST_F(WidgetStack, PushAndPopWithPoolingAndTheWidgetBelow) {
    // The second flag decides whether the widget below stays shown. It is true for the settings
    // pushed next, which leave the menu active, and false for the mini game in the next test,
    // which hides it.
    manager->Push(WidgetName::MainMenu, true, false, false, false);
    Widget* menu = Top();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->transform()->parent(), canvas->transform());
    // Settings over the menu: the menu stays shown but takes no clicks.
    manager->Push(WidgetName::Setting, false, true, false, false);
    Widget* settings = Top();
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_FALSE(menu->CanvasGroup()->interactable);
    // A non-pooled widget over the settings hides nothing more and is destroyed after its pop.
    manager->Push(WidgetName::AudioSetting, false, true, false, false);
    Widget* audio = Top();
    // A plain pointer would dangle once the widget is destroyed; the handle turns null instead,
    // which makes the destruction visible. Setting and AudioSetting are pushed with the same
    // flags, so being kept or destroyed goes with the kind.
    engine::Handle<Widget> audioHandle(audio);
    manager->Pop(WidgetName::AudioSetting, false);
    EXPECT_EQ(Top(), settings);
    // The destruction is not expected straight after the pop, so half a second passes first.
    RunReal(0.5);
    EXPECT_EQ(audioHandle.Get(), nullptr);
    // A pooled one is kept and comes back as the same instance.
    manager->Pop(false);
    RunReal(0.5);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_TRUE(menu->IsActive());
    // The pop also has to give back the clicks that the push of the settings took away.
    EXPECT_TRUE(menu->CanvasGroup()->interactable);
    manager->Push(WidgetName::Setting, false, true, false, false);
    EXPECT_EQ(Top(), settings);
    EXPECT_TRUE(settings->gameObject()->activeSelf());
}

TEST_F(WidgetStack, AWidgetBelowIsHiddenWhenLastActiveIsFalseAndShownAgainByThePop) {
    manager->Push(WidgetName::MainMenu, true, false, false, false);
    Widget* menu = Top();
    manager->Push(WidgetName::MiniGame, false, false, false, false);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    // The hidden menu keeps its place in the stack, which is how the pop can bring it back.
    EXPECT_EQ(manager->m_stack.size(), 2u);
    manager->Pop(true);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(manager->m_stack.size(), 1u);
}

TEST_F(WidgetStack, PushingAPooledKindTwiceListsTheSameInstanceTwice) {
    manager->Push(WidgetName::Setting, false, true, false, false);
    Widget* first = Top();
    manager->Push(WidgetName::Setting, false, true, false, false);
    EXPECT_EQ(Top(), first);
    EXPECT_EQ(manager->m_stack.size(), 2u);
    // Two stack entries share one instance here, so the stack size says nothing about how many
    // widgets exist.
    EXPECT_EQ(manager->m_pooledWidgets.size(), 1u);
    // A non-pooled kind makes a second instance.
    manager->Push(WidgetName::SaveSetting, false, true, false, false);
    manager->Push(WidgetName::SaveSetting, false, true, false, false);
    // The list counts instances of non-pooled kinds too: one Setting and two SaveSettings make 3.
    EXPECT_EQ(manager->m_pooledWidgets.size(), 3u);
}

TEST_F(WidgetStack, EmptyStacksAndMissingKindsOnlyLog) {
    engine::LogCapture capture;
    manager->Pop(false);
    manager->Pop(WidgetName::AudioSetting, false);
    manager->Push(WidgetName::MainMenu, true, false, false, false);
    // With the menu on the stack, this pop gets past the empty check and fails on the kind
    // instead, which gives the third message. The push itself logs nothing.
    manager->Pop(WidgetName::AudioSetting, false);
    const std::vector<std::string>& lines = capture.Lines();
    // An assert, since the indexing below would run out of bounds with fewer lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "<color=red>There is no more Widget in stack:</color>");
    EXPECT_EQ(lines[1], "<color=red>There is no more item in stack:</color>");
    EXPECT_EQ(lines[2], "<color=red>There is no Active Widget by this Id:</color> AudioSetting");
}

TEST_F(WidgetStack, TheGameSettingsCloseThemselvesByTheirOwnKind) {
    manager->Push(WidgetName::MainMenu, true, false, false, false);
    manager->Push(WidgetName::GameSetting, false, true, false, false);
    Widget* game = Top();
    game->SetId(WidgetName::SaveSetting);  // registered under another kind
    auto* settings = dynamic_cast<Tandril::Widget::wGameSettings*>(game);
    ASSERT_NE(settings, nullptr);
    // Closing takes the stack from 2 entries to 1, so the widget is found although its id no
    // longer matches the kind it was pushed as.
    settings->m_closeButton->onClick.Invoke();
    EXPECT_EQ(manager->m_stack.size(), 1u);
}

}  // namespace
