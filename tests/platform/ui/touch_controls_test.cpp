// The on-screen controls: a joystick feeding "Horizontal" / "Vertical", touch buttons
// holding keys and mouse buttons, a touch pad feeding "Mouse X" / "Mouse Y"; all taking the
// pointer through the UI's hit test, and all letting go on focus loss.
#include <gtest/gtest.h>

#include "platform/core/reflect.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/joystick.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_pad.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using namespace uitest;

// Records what game code sees of the input in its Update.
class InputProbe final : public Component {
    SAURHUNT_COMPONENT(InputProbe)
public:
    // This one counts over the whole test while the other fields are overwritten each frame, so a
    // key-down reported twice for one press would show up as 2.
    int spaceDowns = 0;
    bool spaceHeld = false;
    float horizontal = 0, vertical = 0, mouseX = 0, mouseY = 0;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Space)) ++spaceDowns;
        spaceHeld = Input::GetKey(KeyCode::Space);
        horizontal = Input::GetAxis("Horizontal");
        vertical = Input::GetAxis("Vertical");
        mouseX = Input::GetAxis("Mouse X");
        mouseY = Input::GetAxis("Mouse Y");
    }
};
SAURHUNT_REFLECT(InputProbe) {}

namespace {

// The joystick's centre is at (200, 200), 200 x 200 pixels; the jump button's at (1080, 200);
// the run button (a latch) at (1080, 400); the touch pad covers the upper right quarter.
constexpr Vector2 kStick{200, 200};
constexpr Vector2 kJump{1080, 200};
// The button covers y 350..450 and so overlaps the pad, which starts at y 360. It comes after the
// pad in the canvas's children, and the latch tests rely on it winning the press.
constexpr Vector2 kRun{1080, 400};
constexpr Vector2 kPad{1000, 600};

// The base constructor sets the screen size before this body loads the scene, and Load runs one
// frame, so each test starts with the controls already laid out.
struct HUD : UIWorld {
    HUD() {
        Load(Json::parse(R"([
          {"name": "Probe", "components": [{"type": "InputProbe"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}, {"type": "RectTransform"}],
           "children": [
             {"name": "Pad", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                            {"type": "TouchPad", "sensitivity": 0.1}]},
             {"name": "Stick", "components": [{"type": "RectTransform", "anchoredPosition": [-440, -160], "sizeDelta": [200, 200]},
                                              {"type": "Image"}, {"type": "Joystick", "handle": "/Canvas/Stick/Handle"}],
              "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]},
                                                             {"type": "Image", "raycastTarget": false}]}]},
             {"name": "Jump", "components": [{"type": "RectTransform", "anchoredPosition": [440, -160], "sizeDelta": [100, 100]},
                                             {"type": "Image"}, {"type": "TouchButton", "key": "Space"}]},
             {"name": "Run", "components": [{"type": "RectTransform", "anchoredPosition": [440, 40], "sizeDelta": [100, 100]},
                                            {"type": "TouchButton", "key": "LeftShift", "toggleMode": true}]},
             {"name": "Overlay", "active": false,
              "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                             {"type": "Image", "color": [0, 0, 0, 0.5]}]}]}
        ])"));
        // Find sees only active objects; the overlay starts switched off.
        for (Transform* t : GameObject::Find("/Canvas")->transform()->children())
            if (t->gameObject()->name == "Overlay") overlay = t->gameObject();
    }
    InputProbe& probe() { return *GameObject::Find("/Probe")->GetComponent<InputProbe>(); }
    Joystick& stick() { return *GameObject::Find("/Canvas/Stick")->GetComponent<Joystick>(); }
    RectTransform& handle() {
        return *GameObject::Find("/Canvas/Stick/Handle")->GetComponent<RectTransform>();
    }
    // The initializer runs before the constructor body, so the pointer found there is kept. Tests
    // need it because a path lookup would not find the overlay while it is off.
    GameObject* overlay = nullptr;
};

// Expected values are the offset from the stick's centre divided by its half width of 100 pixels,
// so a drag to (200, 250) gives 50 / 100 = 0.5 vertically.
struct StickCase {
    Vector2 dragTo;
    float horizontal, vertical;
};

class JoystickDrag : public HUD, public ::testing::WithParamInterface<StickCase> {};

TEST_P(JoystickDrag, FeedsTheAxesAndMovesTheHandle) {
    const StickCase& c = GetParam();
    // The press and the move take one frame each with the same finger id, so the second call is a
    // drag of the first touch and not a new one.
    Finger(0, kStick, true);
    Finger(0, c.dragTo, true);
    EXPECT_NEAR(probe().horizontal, c.horizontal, 1e-4f);
    EXPECT_NEAR(probe().vertical, c.vertical, 1e-4f);
    // The handle moves by the axis value times the stick's radius, so for the diagonal case it
    // stops at about 70.7 on both axes instead of under the finger.
    EXPECT_NEAR(handle().anchoredPosition.x, c.horizontal * 100, 1e-3f);
    EXPECT_NEAR(handle().anchoredPosition.y, c.vertical * 100, 1e-3f);

    Finger(0, c.dragTo, false);
    EXPECT_FLOAT_EQ(probe().horizontal, 0);
    EXPECT_FLOAT_EQ(probe().vertical, 0);
    EXPECT_FLOAT_EQ(handle().anchoredPosition.x, 0);
}

// The last case is offset by (200, 200), which is (2, 2) in radii. Its length of 2.83 is scaled
// back to 1, leaving 0.70711 on each axis.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickDrag,
                         ::testing::Values(StickCase{{300, 200}, 1, 0}, StickCase{{200, 250}, 0, 0.5f},
                                           StickCase{{150, 200}, -0.5f, 0}, StickCase{{200, 0}, 0, -1},
                                           // Beyond the rim the push keeps its direction at length 1.
                                           StickCase{{400, 400}, 0.70711f, 0.70711f}));

TEST_F(HUD, TheJoystickWorksWithTheMouseToo) {
    MouseDown(kStick);
    // The button is still down from the frame before, so this second call acts as a drag 50 pixels
    // to the right.
    MouseDown({250, 200});
    EXPECT_NEAR(probe().horizontal, 0.5f, 1e-4f);
    MouseUp({250, 200});
    EXPECT_FLOAT_EQ(probe().horizontal, 0);
}

TEST_F(HUD, ADragThatStartsOutsideTheJoystickMovesNothing) {
    // The stick covers x 100..300, so this press lands outside it and on no other control. Sliding
    // onto the stick afterwards must not start a drag, as only the press picks the control.
    Finger(0, {640, 200}, true);
    Finger(0, {250, 200}, true);
    EXPECT_FLOAT_EQ(probe().horizontal, 0);
    EXPECT_FALSE(stick().dragging());
}

TEST_F(HUD, ATouchButtonHoldsItsKeyWhilePressed) {
    Finger(1, kJump, true);
    EXPECT_TRUE(probe().spaceHeld);
    EXPECT_EQ(probe().spaceDowns, 1);
    // Two more frames with the finger resting must keep the key held without a further key-down,
    // so the count stays at 1.
    Finger(1, kJump, true);
    Finger(1, kJump, true);
    EXPECT_TRUE(probe().spaceHeld);
    EXPECT_EQ(probe().spaceDowns, 1);
    Finger(1, kJump, false);
    EXPECT_FALSE(probe().spaceHeld);
}

TEST_F(HUD, ALatchingTouchButtonFlipsOnEachPress) {
    Finger(2, kRun, true);
    // Lifting the finger leaves a latch as it is, so the key is still held after a full press and
    // release. Only the next press lets it go.
    Finger(2, kRun, false);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    Finger(2, kRun, true);
    Finger(2, kRun, false);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
}

TEST_F(HUD, TwoFingersDriveTheJoystickAndAButtonAtOnce) {
    Finger(0, kStick, true);
    // Both touches are set before a single Step so that they arrive in the same frame. Calling
    // Finger twice would put a frame between them.
    In().SetTouch(0, {300, 200}, true);
    In().SetTouch(1, kJump, true);
    world.Step(kDt);
    EXPECT_NEAR(probe().horizontal, 1, 1e-4f);
    EXPECT_TRUE(probe().spaceHeld);
    Finger(1, kJump, false);
    EXPECT_NEAR(probe().horizontal, 1, 1e-4f);
    EXPECT_FALSE(probe().spaceHeld);
}

TEST_F(HUD, TheTouchPadFeedsEachFramesMotionAndHoldsMouseButtonOne) {
    Finger(0, kPad, true);
    EXPECT_TRUE(Input::GetMouseButton(1));
    // The axes carry the motion in pixels times the sensitivity of 0.1, so (10, -20) reads as (1,
    // -2).
    Finger(0, kPad + Vector2(10, -20), true);
    EXPECT_NEAR(probe().mouseX, 1, 1e-4f);
    EXPECT_NEAR(probe().mouseY, -2, 1e-4f);
    // The pad reports the motion since the last frame, not the distance from where the press
    // began, so a resting finger reads 0 although it is still 10 pixels off.
    Finger(0, kPad + Vector2(10, -20), true);  // held still
    EXPECT_FLOAT_EQ(probe().mouseX, 0);
    Finger(0, kPad + Vector2(10, -20), false);
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(HUD, FocusLossLetsGoOfEverything) {
    Finger(0, kStick, true);
    In().SetTouch(0, {300, 200}, true);
    In().SetTouch(1, kJump, true);
    In().SetTouch(2, kRun, true);
    world.Step(kDt);
    // Only the run button's finger is lifted, and its latch keeps LeftShift down. The focus loss
    // therefore meets both controls under a finger and a key held by no finger.
    In().SetTouch(2, kRun, false);
    world.Step(kDt);
    // These must hold first, or the zeros checked after the release would prove nothing.
    ASSERT_NEAR(probe().horizontal, 1, 1e-4f);
    ASSERT_TRUE(probe().spaceHeld);
    ASSERT_TRUE(Input::GetKey(KeyCode::LeftShift));

    In().ReleaseAll();
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_FLOAT_EQ(probe().horizontal, 0);
    EXPECT_FALSE(probe().spaceHeld);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_FALSE(stick().dragging());
    // The latch has to be cleared as well as the key. If it stayed on, the next press would switch
    // it off instead of on.
    EXPECT_FALSE(GameObject::Find("/Canvas/Run")->GetComponent<TouchButton>()->held());
    EXPECT_FLOAT_EQ(handle().anchoredPosition.x, 0);

    // The latch starts afresh: one press latches it again.
    Finger(3, kRun, true);
    Finger(3, kRun, false);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
}

TEST_F(HUD, AnOverlayOverTheControlsBlocksThem) {
    // The overlay is the canvas's last child and stretched over all of it, so it lies in front of
    // each control and its image takes the touches.
    overlay->SetActive(true);
    Finger(0, kStick, true);
    Finger(0, {300, 200}, true);
    Finger(1, kJump, true);
    EXPECT_FLOAT_EQ(probe().horizontal, 0);
    EXPECT_FALSE(probe().spaceHeld);
}

TEST_F(HUD, ControlsUnderANonInteractableGroupTakeNoInput) {
    // The group sits on the canvas, an ancestor of both controls, so this also shows that the flag
    // reaches down the hierarchy.
    GameObject::Find("/Canvas")->AddComponent<CanvasGroup>()->interactable = false;
    Finger(0, kStick, true);
    Finger(0, {300, 200}, true);
    Finger(1, kJump, true);
    EXPECT_FLOAT_EQ(probe().horizontal, 0);
    EXPECT_FALSE(probe().spaceHeld);
}

TEST_F(HUD, SwitchingTheJoystickOffMidDragReleasesTheAxes) {
    Finger(0, kStick, true);
    Finger(0, {300, 200}, true);
    ASSERT_NEAR(probe().horizontal, 1, 1e-4f);
    stick().SetEnabled(false);
    // The finger is still down and has moved on. A joystick still listening would read (1, 0.5)
    // cut to length 1, so both axes at 0 show that it let go and ignores the rest of the drag.
    Finger(0, {300, 250}, true);
    EXPECT_FLOAT_EQ(probe().horizontal, 0);
    EXPECT_FLOAT_EQ(probe().vertical, 0);
}

TEST_F(HUD, AnUnknownKeyNameInTheSceneIsADataError) {
    try {
        world.LoadSceneFromJson(
            "Bad",
            Json::parse(
                R"({"objects": [{"name": "B", "components": [{"type": "TouchButton", "key": "Jump"}]}]})"),
            "scenes/Bad.json");
        // Reached only if the load did not throw. An exception of another type passes the handler
        // below and fails the test too.
        FAIL() << "loaded";
    } catch (const DataError& e) {
        std::string what = e.what();
        // The message has to name the file, the field and the bad value, so that whoever edits the
        // scene can find the entry.
        EXPECT_NE(what.find("scenes/Bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find("TouchButton.key"), std::string::npos) << what;
        EXPECT_NE(what.find("Jump"), std::string::npos) << what;
    }
}

}  // namespace
