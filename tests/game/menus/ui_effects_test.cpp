// The menus' small effects: a delayed one-shot tween of a UI element, the coin a tap flies
// to the coin counter, and the spinning model of a selection screen.
#include <gtest/gtest.h>

#include "game/menus/basic_tween_ui.h"
#include "game/menus/generate_coin.h"
#include "game/menus/selection_vehicle.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_click_counter.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The fixture loads its canvas and counter from a scene description. The counter stands in for the
// receiver of a callback: it adds one to clicks for each Count message.
struct EffectsTest : gametest::GameWorld {
    // A 1280 x 720 canvas (units are pixels) and a counter of messages.
    EffectsTest() {
        world.LoadSceneFromJson(
            "Effects",
            {{"objects",
              {{{"name", "Canvas"},
                {"components",
                 {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}, {{"type", "RectTransform"}}}}},
               {{"name", "Counter"}, {"components", {{{"type", "UIClickCounter"}}}}}}}});
        Frames(1);
        // Looked up after the scene has loaded and run a frame. The pointer is borrowed from the
        // scene's object.
        counter = GameObject::Find("/Counter")->GetComponent<engine::UIClickCounter>();
    }
    // A 100 x 100 element in the canvas's middle.
    static GameObject* Element(const std::string& name) {
        // The false in SetParent keeps the local values instead of the world ones. The rectangle
        // is added after that, so it is made under the canvas.
        GameObject* o = GameObject::Create(name);
        o->transform()->SetParent(GameObject::Find("/Canvas")->transform(), false);
        o->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
        return o;
    }
    engine::UIClickCounter* counter = nullptr;
};

// Each case starts a tween with half a second of delay and half a second of movement, so it is
// finished at 1.0. The types differ in what they drive: the rectangle's position, the scale or the
// rotation.
TEST_F(EffectsTest, ATweenWaitsItsDelayThenDrivesWhatItsTypeSaysAndReports) {
    struct Case {
        BasicTweenUI::TWEEN_TYPE type;
        bool isLocal;
    };
    // The three numbers differ, so a mixed-up axis would show.
    const Vector3 to{40, -30, 7};
    for (Case c :
         {Case{BasicTweenUI::TWEEN_TYPE::TRANSLATE, true}, Case{BasicTweenUI::TWEEN_TYPE::SCALE, true},
          Case{BasicTweenUI::TWEEN_TYPE::ROTATE, true}}) {
        GameObject* element = Element("Element" + std::to_string(static_cast<int>(c.type)));
        auto* rect = element->GetComponent<engine::RectTransform>();
        auto* tween = element->AddComponent<BasicTweenUI>();
        tween->tweenType = c.type;
        tween->isLocal = c.isLocal;
        tween->fromValue = {1, 1, 1};
        tween->toValue = to;
        tween->delay = 0.5f;
        tween->tweeningTime = 0.5f;
        tween->callBackTargetObject = GameObject::Find("/Counter");
        tween->callBackMessageName = "Count";
        // The counter is shared by the three cases, so each compares with its own starting value.
        int before = counter->clicks;

        // Still inside the delay. The start value of 1, 1 must not be applied early either, so the
        // element is still at 0, 0.
        RunReal(0.3);
        EXPECT_EQ(rect->anchoredPosition, engine::Vector2(0, 0));
        EXPECT_EQ(element->transform()->localScale(), Vector3(1, 1, 1));
        // The total is now 1.3 seconds, past the end of the tween, with time left for a second
        // message to show up if one were sent.
        RunReal(1.0);
        EXPECT_EQ(counter->clicks, before + 1) << "the completion message, once";
        switch (c.type) {
            case BasicTweenUI::TWEEN_TYPE::TRANSLATE:
                // x and y only: a UI element is placed by its rectangle.
                EXPECT_NEAR(rect->anchoredPosition.x, 40, 1e-3);
                EXPECT_NEAR(rect->anchoredPosition.y, -30, 1e-3);
                break;
            case BasicTweenUI::TWEEN_TYPE::SCALE:
                EXPECT_NEAR(element->transform()->localScale().y, -30, 1e-3);
                EXPECT_NEAR(element->transform()->localScale().z, 7, 1e-3);
                break;
            case BasicTweenUI::TWEEN_TYPE::ROTATE:
                // The angle of 7 degrees needs no wrapping, so it can be compared directly; the
                // margin is wider than for the other two.
                EXPECT_NEAR(element->transform()->localEulerAngles().z, 7, 1e-2);
                break;
        }
    }
}

// Destruction is due at 0.5 seconds and the tween would begin at 1.0. After 2.0 seconds the
// element is gone and no message has come, so the waiting tween ended with its element.
TEST_F(EffectsTest, DestructionSoonerThanTheDelayEndsTheElementBeforeItsTween) {
    GameObject* element = Element("Element");
    auto* tween = element->AddComponent<BasicTweenUI>();
    tween->tweenType = BasicTweenUI::TWEEN_TYPE::SCALE;
    tween->delay = 1.0f;
    tween->destroyAutomatically = true;
    tween->destructionTime = 0.5f;
    tween->callBackTargetObject = GameObject::Find("/Counter");
    tween->callBackMessageName = "Count";
    RunReal(2.0);
    EXPECT_EQ(GameObject::Find("/Canvas/Element"), nullptr);
    EXPECT_EQ(counter->clicks, 0);
}

TEST_F(EffectsTest, EachTapFliesACoinFromThePointerToTheTargetAndCounts) {
    GameObject* target = Element("Target");
    // Counted from the canvas's middle at 640, 360, this puts the target at 1140, 660.
    target->GetComponent<engine::RectTransform>()->anchoredPosition = {500, 300};  // near the top right
    GameObject* effect = GameObject::Create("Coins");
    effect->transform()->SetParent(GameObject::Find("/Canvas")->transform(), false);
    // The coins' parent fills the canvas, so a tap anywhere on it lies within its area.
    effect->AddComponent<engine::RectTransform>()->Stretch();
    auto* coins = effect->AddComponent<GenerateCoin>();
    coins->Target = target;
    coins->Score = GameObject::Create("Score")->AddComponent<engine::Text>();
    engine::InputSystem& in = engine::Input::System();
    Frames(1);

    // Press and release get a frame each. Without the release the button would stay down and the
    // second tap would not be a new press.
    auto tap = [&](engine::Vector2 at) {
        in.SetPointer(at);
        in.SetMouseButton(0, true);
        Frames(1);
        in.SetMouseButton(0, false);
        Frames(1);
    };
    tap({200, 150});
    // The braces are part of the shown text. The number goes from 6 to 7 with the second tap, so
    // one tap adds one.
    EXPECT_EQ(coins->Score->text, "{6}");
    ASSERT_EQ(effect->transform()->childCount(), 1);
    GameObject* coin = effect->transform()->GetChild(0)->gameObject();
    Vector3 start = engine::Tweens::PositionOf(*coin);
    // The coin starts close to the pointer, within 30 units on each axis, not exactly on it.
    EXPECT_NEAR(start.x, 200, 30);
    EXPECT_NEAR(start.y, 150, 30);
    // The flight is over after 1.2 seconds. The target's position is then read through the same
    // helper as the coin's, which puts both in the same units.
    RunReal(1.2);
    Vector3 end = engine::Tweens::PositionOf(*coin), aim = engine::Tweens::PositionOf(*target);
    EXPECT_NEAR(end.x, aim.x, 1);
    EXPECT_NEAR(end.y, aim.y, 1);

    tap({900, 100});
    EXPECT_EQ(coins->Score->text, "{7}");
    EXPECT_EQ(effect->transform()->childCount(), 2) << "coins stay where they landed";
}

// The model turns about its vertical axis at about 20 degrees per second and stays where it
// stands.
TEST_F(EffectsTest, ASelectionModelSpinsInPlaceAndIsBackAtItsStartWhenShownAgain) {
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetPosition({3, 0, 5});
    model->AddComponent<SelectionVehicle>();
    RunReal(1.0);
    EXPECT_NEAR(model->transform()->eulerAngles().y, 20, 0.5);
    EXPECT_EQ(model->transform()->position(), Vector3(3, 0, 5));

    // The model is moved away and then hidden and shown. No frame runs before the check, so the
    // return to the remembered start happens within SetActive itself.
    model->transform()->SetPosition({9, 9, 9});
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_EQ(model->transform()->position(), Vector3(3, 0, 5));
}

}  // namespace
