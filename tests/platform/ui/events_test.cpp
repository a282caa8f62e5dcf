// The event system: a click reaches the topmost button under the pointer, only when nothing
// above it takes the pointer and the button is interactable; ScriptClick goes through the
// same hit test and says what stopped it.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/script_click.h"
#include "platform/ui/ui_click_counter.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using namespace uitest;

namespace {

constexpr Vector2 kOnButton{640, 360};  // the button spans 540..740 x 320..400
// Left of and below the button, where nothing in the starting scene takes the pointer.
constexpr Vector2 kOffButton{100, 100};

// A canvas with a button (and its label) that counts clicks, and an overlay panel over the
// whole screen that starts switched off.
struct ButtonScene : UIWorld {
    // The label's anchors stretch it over the whole button, so a pointer on the button meets the
    // label first. Overlay is a later sibling of Button and therefore covers it once switched on.
    ButtonScene() {
        Load(Json::parse(R"([
          {"name": "Counter", "components": [{"type": "UIClickCounter", "overlay": "/Canvas/Overlay"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}, {"type": "RectTransform"}],
           "children": [
             {"name": "Button",
              "components": [{"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
                             {"type": "Button", "onClick": [{"target": "/Counter", "component": "UIClickCounter", "handler": "Count"}]}],
              "children": [{"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "Play"}]}]},
             {"name": "Overlay", "active": false,
              "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                             {"type": "Image", "color": [0, 0, 0, 0.5]}]}]}
        ])"));
        button_ = GameObject::Find("/Canvas/Button");
    }
    // Looked up by path on each call, which works because no test switches the counter object off.
    int clicks() const { return GameObject::Find("/Counter")->GetComponent<UIClickCounter>()->clicks; }
    // Kept from the start: Find sees only active objects.
    GameObject& button() const { return *button_; }
    GameObject* button_ = nullptr;
    GameObject& overlay() const {
        // Reached through the counter's reference, since the overlay starts inactive and a search
        // by path would not find it.
        return *GameObject::Find("/Counter")->GetComponent<UIClickCounter>()->overlay;
    }
    // For clicks that must fail. A click that does go through is recorded as a failure, but the
    // test carries on and compares whatever text is in why.
    std::string ScriptClickWhyNot() {
        std::string why;
        EXPECT_FALSE(ScriptClick(button(), why));
        return why;
    }
};

TEST_F(ButtonScene, AClickOnTheButtonCallsItsHandler) {
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 1);
    std::string why;
    // The script's click runs the same handler as the mouse, so the count goes from 1 to 2.
    EXPECT_TRUE(ScriptClick(button(), why)) << why;
    EXPECT_EQ(clicks(), 2);
}

TEST_F(ButtonScene, AClickOnItsLabelReachesTheButton) {
    auto hit = EventSystem::Current().Raycast(kOnButton);
    ASSERT_TRUE(hit);
    // The hit keeps two things apart: the object that is topmost under the pointer, and the
    // component that handles the click, here found on the label's parent.
    EXPECT_EQ(hit.object->name, "Label");
    EXPECT_EQ(hit.handlerComponent, button().GetComponent<Button>());
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonScene, PressingThenDraggingOffCancelsTheClick) {
    auto* b = button().GetComponent<Button>();
    MouseDown(kOnButton);
    EXPECT_TRUE(b->pressed());
    MouseTo(kOffButton);
    // pressed follows the pointer: it drops as soon as the pointer leaves, before the mouse button
    // is let go.
    EXPECT_FALSE(b->pressed());
    MouseUp(kOffButton);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(ButtonScene, DraggingBackOnBeforeReleasingStillClicks) {
    MouseDown(kOnButton);
    MouseTo(kOffButton);
    // The press is remembered while the pointer is away, so coming back sets pressed again and the
    // release counts as a click.
    MouseTo(kOnButton);
    EXPECT_TRUE(button().GetComponent<Button>()->pressed());
    MouseUp(kOnButton);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonScene, AReleaseOverTheButtonAfterAPressElsewhereIsNoClick) {
    // This press lands on nothing. A click needs press and release on the same button, so the
    // release over it later finds no press to complete.
    MouseDown(kOffButton);
    MouseTo(kOnButton);
    MouseUp(kOnButton);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(ButtonScene, FocusLossDuringAPressClicksNothing) {
    MouseDown(kOnButton);
    // Lets go of all held input without a release over the button. The step then gives the event
    // system a frame in which to drop the press instead of completing it.
    In().ReleaseAll();
    world.Step(kDt);
    // Moving over the button again shows that no late click or pressed state is left behind.
    MouseTo(kOnButton);
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(button().GetComponent<Button>()->pressed());
}

TEST_F(ButtonScene, AnActiveOverlayBlocksTheButton) {
    GameObject::Find("/Counter")->GetComponent<UIClickCounter>()->ShowOverlay();
    // The overlay lies between pointer and button and takes the click, though it has no handler of
    // its own.
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(ScriptClickWhyNot(), "/Canvas/Button is blocked by /Canvas/Overlay");
    EXPECT_EQ(clicks(), 0);

    // Switched off again, it takes nothing.
    GameObject::Find("/Counter")->GetComponent<UIClickCounter>()->HideOverlay();
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonScene, AnOverlayLetsThePointerThroughWhenItTakesNoRaycasts) {
    // Not a ray-cast target itself, or under a group that blocks none: both let clicks pass.
    overlay().SetActive(true);
    overlay().GetComponent<Image>()->raycastTarget = false;
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 1);

    // Made a target again, so in the second half only the group can be what lets the click
    // through.
    overlay().GetComponent<Image>()->raycastTarget = true;
    auto* group = overlay().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 2);
}

// What stops a click, and what ScriptClick says about it.
struct Blocker {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing; they reach the scene
    // through the argument or by searching for objects.
    void (*apply)(ButtonScene&);
    // Compared as a whole string, so a change of wording in ScriptClick must be made here as well.
    const char* why;
};

class BlockedClick : public ButtonScene, public ::testing::WithParamInterface<Blocker> {};

TEST_P(BlockedClick, NeitherThePlayerNorAScriptGetsThrough) {
    GetParam().apply(*this);
    // A frame passes with the blocker in place before the first click is tried.
    world.Step(kDt);
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(ScriptClickWhyNot(), GetParam().why);
    // Checked again because the refused script click must not have run the handler either.
    EXPECT_EQ(clicks(), 0);
}

// A cause on an ancestor is named with its own path: with /Canvas switched off, the message gives
// the button as inactive and then the canvas as the reason. Each case starts from a fresh scene,
// so blockers never add up.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedClick,
    ::testing::Values(
        Blocker{"Inactive", [](ButtonScene& s) { s.button().SetActive(false); },
                "/Canvas/Button is inactive"},
        Blocker{"InactiveParent",
                [](ButtonScene& s) { s.button().transform()->parent()->gameObject()->SetActive(false); },
                "/Canvas/Button is inactive (/Canvas is switched off)"},
        Blocker{"NotInteractable",
                [](ButtonScene& s) { s.button().GetComponent<Button>()->interactable = false; },
                "/Canvas/Button is not interactable"},
        Blocker{"GroupNotInteractable",
                [](ButtonScene&) {
                    // The group sits on the canvas, not on the button, so this case covers a
                    // setting that reaches down to children.
                    GameObject::Find("/Canvas")->AddComponent<CanvasGroup>()->interactable = false;
                },
                "/Canvas/Button is not interactable: the canvas group on /Canvas is not interactable"},
        Blocker{"GroupBlocksNoRaycasts",
                [](ButtonScene& s) { s.button().AddComponent<CanvasGroup>()->blocksRaycasts = false; },
                "/Canvas/Button takes no pointer: the canvas group on /Canvas/Button blocks no raycasts"},
        Blocker{"CanvasDisabled",
                [](ButtonScene&) { GameObject::Find("/Canvas")->GetComponent<Canvas>()->SetEnabled(false); },
                "the canvas /Canvas is disabled"},
        Blocker{"ButtonDisabled",
                [](ButtonScene& s) { s.button().GetComponent<Button>()->SetEnabled(false); },
                "the Button on /Canvas/Button is disabled"},
        Blocker{"OffScreen",
                [](ButtonScene& s) {
                    // The centre moves from (640, 360) to 640 + 2000 = 2640 across, well past the
                    // 1280 pixel width. The mouse click at the old place then hits empty screen.
                    s.button().GetComponent<RectTransform>()->anchoredPosition = {2000, 0};
                },
                "/Canvas/Button is off the screen (its centre is at (2640, 360))"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ButtonScene, LaterSiblingsAreOnTop) {
    // A panel added after the button covers it; moved before the button, it lies under it.
    auto* panel = GameObject::Create("Panel");
    // The new child goes to the end of the canvas's list, after Button, and later siblings lie on
    // top.
    panel->transform()->SetParent(GameObject::Find("/Canvas")->transform(), false);
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>();
    world.Step(kDt);
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 0);
    // Only the order changes; the panel still covers the same area and still takes the pointer,
    // but now from beneath the button.
    panel->transform()->SetAsFirstSibling();
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonScene, ACanvasWithAHigherSortingOrderIsOnTop) {
    // A second canvas covering the whole screen.
    auto* top = GameObject::Create("Popup");
    // Kept so that the sorting order can be changed twice on the same canvas.
    auto* canvas = top->AddComponent<Canvas>();
    auto* cover = GameObject::Create("Cover");
    cover->transform()->SetParent(top->transform(), false);
    cover->AddComponent<RectTransform>()->Stretch();
    cover->AddComponent<Image>();
    world.Step(kDt);

    // 5 puts the whole popup above the first canvas and -5 puts it below, so the order between
    // canvases decides before any order of siblings.
    canvas->sortingOrder = 5;
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(ScriptClickWhyNot(), "/Canvas/Button is blocked by /Popup/Cover");

    canvas->sortingOrder = -5;
    MouseClick(kOnButton);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonScene, AScriptClickOnSomethingThatIsNoControlSaysSo) {
    std::string why;
    // The counter is active but has no control on it, so the refusal comes from what the object
    // lacks and not from something in the way.
    EXPECT_FALSE(ScriptClick(*GameObject::Find("/Counter"), why));
    EXPECT_EQ(why, "/Counter has nothing to click (no Button, Toggle, Slider or touch control)");
}

TEST_F(ButtonScene, ATapWithAFingerClicksLikeTheMouse) {
    Finger(3, kOnButton, true);
    EXPECT_TRUE(button().GetComponent<Button>()->pressed());
    Finger(3, kOnButton, false);
    EXPECT_EQ(clicks(), 1);
    // Landing and lifting within one frame still counts.
    In().SetTouch(4, kOnButton, true);
    // The finger is already up when the next frame runs. A system that only looked at whether the
    // finger is down then would miss the tap, so the landing itself has to be kept until the step.
    In().SetTouch(4, kOnButton, false);
    world.Step(kDt);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(ButtonScene, ThePressedButtonSwitchedOffMidPressClicksNothing) {
    MouseDown(kOnButton);
    button().SetActive(false);
    // A frame with the button off ends the press. Switching it on again does not bring the press
    // back, so the release below finds nothing to complete.
    world.Step(kDt);
    button().SetActive(true);
    MouseUp(kOnButton);
    EXPECT_EQ(clicks(), 0);
}

}  // namespace
