// Keyboard and gamepad focus: arrows and the d-pad pick the nearest reachable button that
// way, Tab walks reading order, Enter / Space / the south button press the focused button,
// Escape / the east button press the back button, and covered or hidden buttons are never
// focused or pressed.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_click_counter.h"
#include "platform/ui/ui_draw_list.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using namespace uitest;

namespace {

// Positions from the screen's middle (canvas units are pixels here):
//
//   Back                          (top left)
//              A         B
//                   C             (C is where the focus starts)
//           D            E        (Cover can hide E)
struct FocusScene : UIWorld {
    // Each button reports to its own counter object, named "Count" plus the button's name, which
    // must be in the scene as well.
    static Json CountingButton(const std::string& name, Vector2 pos, Json extra = Json::object()) {
        Json button = CountOnClick("/Count" + name);
        // Keys in extra are added to the button's entry and replace those of the same name.
        button.update(extra);
        return Element(name, pos, {200, 60}, {ImageOf(), button});
    }

    explicit FocusScene(bool navigation = true) {
        Json objects = Json::array();
        // One counter for each button. They are root objects outside the canvas, so switching
        // parts of the canvas off never hides them from Clicks.
        for (const char* n : {"A", "B", "C", "D", "E", "Back", "Ok", "Late"})
            objects.push_back(
                {{"name", std::string("Count") + n}, {"components", {{{"type", "UIClickCounter"}}}}});
        // Order matters: Cover and Popup come after the buttons they hide and so lie on top. Cover
        // is 300 x 120 about the same centre as E's 200 x 60, so no part of E shows.
        Json canvas = CanvasEntry("Canvas", {
                                                CountingButton("Back", {-560, 300}, {{"backButton", true}}),
                                                CountingButton("A", {-150, 150}),
                                                CountingButton("B", {250, 150}),
                                                CountingButton("C", {0, 0}, {{"focusFirst", true}}),
                                                CountingButton("D", {-200, -150}),
                                                CountingButton("E", {260, -150}),
                                                Element("Cover", {260, -150}, {300, 120}, {ImageOf()}),
                                                Stretched("Popup", {ImageOf({{"color", {0, 0, 0, 0.5}}})},
                                                          {CountingButton("Ok", {0, 0})}),
                                                CountingButton("Late", {500, -300}, {{"focusFirst", true}}),
                                            });
        // Relies on the Canvas component being the first in the entry's list.
        canvas["components"][0]["navigation"] = navigation;
        objects.push_back(canvas);
        Load(objects);
        // The three objects are looked up while still active, as a search does not find inactive
        // ones; switching them off first would leave null pointers.
        cover_ = GameObject::Find("/Canvas/Cover");
        popup_ = GameObject::Find("/Canvas/Popup");
        late_ = GameObject::Find("/Canvas/Late");
        cover_->SetActive(false);
        popup_->SetActive(false);
        late_->SetActive(false);
        // A frame with the three switched off lets the focus settle on C before a test begins.
        world.Step(kDt);
    }

    // Gives null when the button's object is not found, which includes one that is switched off. A
    // covered button is still found.
    Button* ButtonNamed(const std::string& name) const {
        GameObject* o = GameObject::Find("/Canvas/" + name);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    static int Clicks(const std::string& name) {
        return GameObject::Find("/Count" + name)->GetComponent<UIClickCounter>()->clicks;
    }
    // An empty name stands for no focus at all.
    static std::string FocusedName() {
        Selectable* s = EventSystem::Current().Focused();
        return s ? s->gameObject()->name : "";
    }
    // Press and release get a frame each, so the press is seen, and a second tap of the same key
    // counts as a new press.
    void Tap(KeyCode key, InputSource source = InputSource::Script) {
        In().SetKey(key, true, source);
        world.Step(kDt);
        In().SetKey(key, false, source);
        world.Step(kDt);
    }
    // The name is checked after a frame, once the event system has had its chance to move the
    // focus away. A failed check only leaves this helper; the test itself goes on.
    void FocusOn(const std::string& name) {
        EventSystem::Current().SetFocus(ButtonNamed(name));
        world.Step(kDt);
        ASSERT_EQ(FocusedName(), name);
    }

    GameObject* cover_ = nullptr;
    GameObject* popup_ = nullptr;
    GameObject* late_ = nullptr;
};

TEST_F(FocusScene, DirectionKeysPickTheNearestButtonThatWay) {
    struct Case {
        const char* from;
        KeyCode key;
        const char* to;
    };
    // Distance is not the only measure. Down from B goes to E, about 300 away but only 10 to the
    // side, and not to C, which is about 292 away but 250 to the side. Right from E finds nothing
    // and leaves the focus where it is.
    const Case cases[] = {
        {"C", KeyCode::UpArrow, "A"},
        {"A", KeyCode::RightArrow, "B"},
        {"A", KeyCode::DownArrow, "C"},
        {"C", KeyCode::DownArrow, "D"},
        {"D", KeyCode::RightArrow, "E"},
        {"E", KeyCode::RightArrow, "E"},
        {"A", KeyCode::LeftArrow, "Back"},
        // The d-pad goes the same way.
        {"C", KeyCode::PadUp, "A"},
        {"D", KeyCode::PadRight, "E"},
        {"B", KeyCode::PadDown, "E"},
    };
    for (const Case& c : cases) {
        // Sets the start anew for each case, so one wrong move does not spoil the next.
        FocusOn(c.from);
        // Depends on the order of the key codes: the pad keys used here must not come before
        // PadSouth.
        Tap(c.key, c.key >= KeyCode::PadSouth ? InputSource::Gamepad : InputSource::Script);
        EXPECT_EQ(FocusedName(), c.to) << c.from << " + " << KeyName(c.key);
    }
}

TEST_F(FocusScene, TheLeftStickStepsOncePerPush) {
    FocusOn("A");
    In().SetAxis("Vertical", -0.9f, InputSource::Gamepad);
    // Two frames with the stick held down. If each counted, the focus would already have gone past
    // C to D.
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_EQ(FocusedName(), "C") << "held, it counts once";
    // Back at the centre the stick is ready again, so the next push moves one more step, from C to
    // D.
    In().SetAxis("Vertical", 0, InputSource::Gamepad);
    world.Step(kDt);
    In().SetAxis("Vertical", -0.9f, InputSource::Gamepad);
    world.Step(kDt);
    EXPECT_EQ(FocusedName(), "D");
}

TEST_F(FocusScene, TabWalksReadingOrderAndWraps) {
    FocusOn("Back");
    std::vector<std::string> seen;
    // Six buttons are reachable, so six taps visit the other five and come round to Back. The
    // order is by row from the top, then left to right: A and B share a row, as do D and E.
    for (int i = 0; i < 6; ++i) {
        Tap(KeyCode::Tab);
        seen.push_back(FocusedName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "D", "E", "Back"}));
    // Shift stays held during the tap, so Tab goes backwards and wraps from Back to E.
    In().SetKey(KeyCode::LeftShift, true);
    Tap(KeyCode::Tab);
    EXPECT_EQ(FocusedName(), "E");
}

TEST_F(FocusScene, FocusStartsOnTheFirstButtonAndEnterSpaceOrSouthPressIt) {
    EXPECT_EQ(FocusedName(), "C");
    Tap(KeyCode::Return);
    Tap(KeyCode::Space);
    Tap(KeyCode::PadSouth, InputSource::Gamepad);
    EXPECT_EQ(Clicks("C"), 3);
    EXPECT_EQ(Clicks("A") + Clicks("B") + Clicks("D") + Clicks("E"), 0);

    // The renderer outlines the focused button, over everything else.
    std::vector<UIDrawItem> items = CollectUIDrawList();
    ASSERT_FALSE(items.empty());
    EXPECT_TRUE(items.back().focusFrame);
    // C is centred on (640, 360) and is 200 x 60, so its corner is at 640 - 100 = 540 and 360 - 30
    // = 330. The outline comes last in the list and is therefore drawn on top.
    EXPECT_EQ(items.back().screenRect, (Rect{540, 330, 200, 60}));
}

TEST_F(FocusScene, ACoveredButtonIsSkippedAndNeverPressed) {
    FocusOn("E");
    cover_->SetActive(true);
    // The cover takes effect on the focus at the next frame, which moves it to the button marked
    // focusFirst.
    world.Step(kDt);
    EXPECT_EQ(FocusedName(), "C") << "the focus leaves the covered button";

    FocusOn("D");
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(FocusedName(), "C") << "the covered E is passed over";
    for (int i = 0; i < 6; ++i) {
        Tap(KeyCode::Tab);
        EXPECT_NE(FocusedName(), "E");
    }
    // Setting the focus directly must not get round the cover either: the Return that follows may
    // not press E.
    EventSystem::Current().SetFocus(ButtonNamed("E"));
    Tap(KeyCode::Return);
    EXPECT_EQ(Clicks("E"), 0);
}

TEST_F(FocusScene, FocusLeavesAHiddenButtonAndComesBackWhenAPopupCloses) {
    FocusOn("B");
    ButtonNamed("B")->gameObject()->SetActive(false);
    world.Step(kDt);
    // With B gone, the focus falls back to the focusFirst button.
    EXPECT_EQ(FocusedName(), "C");

    // A pop-up over everything takes the focus; closing it gives it back.
    FocusOn("D");
    popup_->SetActive(true);
    world.Step(kDt);
    // The pop-up covers the other buttons, which leaves Ok as the one that can be reached.
    EXPECT_EQ(FocusedName(), "Ok");
    Tap(KeyCode::Escape);
    EXPECT_EQ(Clicks("Back"), 0) << "the back button is under the pop-up";
    popup_->SetActive(false);
    world.Step(kDt);
    // The focus returns to D, where it was before the pop-up, and not to C, so the earlier place
    // is remembered.
    EXPECT_EQ(FocusedName(), "D");
}

// A screen's main button that shows up a frame late (a widget pushed at start) still gets
// the focus, unless the player has moved it meanwhile.
TEST_F(FocusScene, AFirstButtonThatShowsUpLateTakesTheFocusTheKeysHaveNotMoved) {
    // The focus is on C only by default, as no key has moved it, so the newly shown focusFirst
    // button may take it.
    late_->SetActive(true);
    world.Step(kDt);
    EXPECT_EQ(FocusedName(), "Late");

    late_->SetActive(false);
    world.Step(kDt);
    // One arrow key marks the focus as the player's own; from then on Late may no longer take it.
    Tap(KeyCode::UpArrow);
    // Whichever button the key reached will do, as the test only asks that it stays the same.
    std::string moved = FocusedName();
    late_->SetActive(true);
    world.Step(kDt);
    EXPECT_EQ(FocusedName(), moved);
}

TEST_F(FocusScene, EscapeAndEastPressTheBackButton) {
    Tap(KeyCode::Escape);
    Tap(KeyCode::PadEast, InputSource::Gamepad);
    EXPECT_EQ(Clicks("Back"), 2);
    EXPECT_EQ(FocusedName(), "C") << "the back key does not move the focus";
}

TEST_F(FocusScene, APointerPressMovesTheFocus) {
    // D lies at (-200, -150) from the middle, so on screen at 640 - 200 = 440 and 360 - 150 = 210,
    // with y counted upwards.
    MouseClick({440, 210});  // D
    EXPECT_EQ(FocusedName(), "D");
    EXPECT_EQ(Clicks("D"), 1);
}

// The same scene with the canvas's navigation switched off, so a difference in behaviour comes
// from that one setting.
struct PlainCanvas : FocusScene {
    PlainCanvas() : FocusScene(false) {}
};

TEST_F(PlainCanvas, WithoutNavigationTheKeysPressNothing) {
    Tap(KeyCode::Return);
    Tap(KeyCode::Escape);
    // Not even the focusFirst mark on C gives it the focus here.
    EXPECT_EQ(FocusedName(), "");
    EXPECT_EQ(Clicks("C") + Clicks("Back"), 0);
    // The last item drawn is an ordinary element, so no outline is added when nothing has the
    // focus.
    EXPECT_FALSE(CollectUIDrawList().back().focusFrame);
}

}  // namespace
