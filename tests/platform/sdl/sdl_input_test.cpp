// Device input as the game sees it: SDL events made by hand go through the translator and
// come out as keys, axes, buttons, the pointer, touches and pause notifications.
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/input/key_bindings.h"

using namespace engine;

// Counts pause and resume notifications.
class PauseProbe : public Component {
    SAURHUNT_COMPONENT(PauseProbe)
public:
    // One entry per call, in order, so comparing the whole list catches a doubled notification as
    // well as a missing one.
    std::vector<bool> notes;
    void OnApplicationPause(bool paused) override { notes.push_back(paused); }
};
SAURHUNT_REFLECT(PauseProbe) {}

namespace {

// The scancode is looked up from the keycode, so the two agree under the current layout. Press and
// release differ by the event type alone, as key.state is not filled in. The modifiers travel with
// the event, so a test can make Alt+Enter without pressing Alt first.
SDL_Event Key(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// Window events share one SDL type and carry their kind in window.event. The size fields are not
// set, so a test using this for a resize can check the request but not the new size.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
// The value is the raw SDL range, -32768 to 32767, with positive y pointing down. The pad is an
// instance id, which the tests choose freely.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}
// The cbutton.state field is not set, so the translator has to tell press from release by the
// event type.
SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, so a test needs
// SetSurface first if it checks pixel positions.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Feeds events to the device, which writes into the InputSystem of the world; the tests read the
// result from input. The world must be declared before input, because members are initialised in
// order and the reference is taken from it. A test's frame is Feed, then Flush, then checks, then
// EndFrame; checking after EndFrame would miss presses made in that frame.
struct SdlInputTest : ::testing::Test {
    World world;
    SdlInput device;
    InputSystem& input = world.GetSystem<InputSystem>();

    // One frame: the events, the flush, the frame itself (which clears pressed-this-frame).
    SdlInput::Request Feed(const SDL_Event& e) { return device.Handle(e, world); }
    // Needed before reading axes. Keys, mouse buttons, the pointer and touches are also read
    // straight after Feed in the tests below.
    void Flush() { device.Flush(world); }
    void EndFrame() { world.Step(1.0f / 60); }
};

TEST(KeyMapTest, SdlKeysToKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    // Two SDL keys may share one KeyCode, as Return and keypad Enter do. Keys without a
    // counterpart, such as Caps Lock and F13, must give None and not a neighbouring code.
    for (Case c : {Case{SDLK_a, KeyCode::A},
                   Case{SDLK_w, KeyCode::W},
                   Case{SDLK_z, KeyCode::Z},
                   Case{SDLK_0, KeyCode::Alpha0},
                   Case{SDLK_9, KeyCode::Alpha9},
                   Case{SDLK_SPACE, KeyCode::Space},
                   Case{SDLK_RETURN, KeyCode::Return},
                   Case{SDLK_KP_ENTER, KeyCode::Return},
                   Case{SDLK_ESCAPE, KeyCode::Escape},
                   Case{SDLK_AC_BACK, KeyCode::Escape},
                   Case{SDLK_TAB, KeyCode::Tab},
                   Case{SDLK_BACKSPACE, KeyCode::Backspace},
                   Case{SDLK_LSHIFT, KeyCode::LeftShift},
                   Case{SDLK_RSHIFT, KeyCode::RightShift},
                   Case{SDLK_LCTRL, KeyCode::LeftControl},
                   Case{SDLK_RALT, KeyCode::RightAlt},
                   Case{SDLK_LEFT, KeyCode::LeftArrow},
                   Case{SDLK_UP, KeyCode::UpArrow},
                   Case{SDLK_DOWN, KeyCode::DownArrow},
                   Case{SDLK_F1, KeyCode::F1},
                   Case{SDLK_F12, KeyCode::F12},
                   Case{SDLK_CAPSLOCK, KeyCode::None},
                   Case{SDLK_F13, KeyCode::None}}) {
        // The SDL key name is printed on failure, since the loop would otherwise not show which
        // case broke.
        EXPECT_EQ(KeyCodeFromSdl(c.sym), c.key) << SDL_GetKeyName(c.sym);
    }
    // The phone's back button may come as a bare scancode.
    EXPECT_EQ(KeyCodeFromSdl(SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK), KeyCode::Escape);
}

TEST_F(SdlInputTest, KeysAndTheirDirectionAxes) {
    Feed(Key(SDLK_w, true));
    Feed(Key(SDLK_LEFT, true));
    Flush();
    EXPECT_TRUE(input.Key(KeyCode::W));
    EXPECT_TRUE(input.KeyDown(KeyCode::W));
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), -1.0f);
    EndFrame();
    // Held keys stay held; the key repeat of the system is not a new press.
    Feed(Key(SDLK_w, true, KMOD_NONE, true));
    Feed(Key(SDLK_d, true));  // left and right together cancel out
    Flush();
    EXPECT_TRUE(input.Key(KeyCode::W));
    // EndFrame cleared the press made in the first frame, and the repeat event must not set it
    // again.
    EXPECT_FALSE(input.KeyDown(KeyCode::W));
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.0f);
    EndFrame();
    Feed(Key(SDLK_w, false));
    Feed(Key(SDLK_LEFT, false));
    // W goes up and S goes down in the same frame, so Vertical swings from 1 to -1. D is still
    // held from the frame before, so with Left released Horizontal moves from 0 to 1.
    Feed(Key(SDLK_s, true));
    Flush();
    EXPECT_TRUE(input.KeyUp(KeyCode::W));
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), -1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1.0f);
}

// A key let go after the bindings changed under it lets go of what it held: nothing stays
// held. While the bindings are suspended (a key being chosen) every key is itself.
TEST_F(SdlInputTest, AKeyReleasedAfterARebindingLetsGoOfWhatItPressed) {
    KeyBindings::Set({{KeyCode::Space, KeyCode::Q}});
    Feed(Key(SDLK_q, true));
    Flush();
    EXPECT_TRUE(input.Key(KeyCode::Space));
    KeyBindings::Reset();
    Feed(Key(SDLK_q, false));
    Flush();
    EXPECT_FALSE(input.Key(KeyCode::Space));
    EXPECT_FALSE(input.Key(KeyCode::Q));
    EndFrame();

    KeyBindings::Set({{KeyCode::W, KeyCode::I}});
    KeyBindings::Suspend(true);
    Feed(Key(SDLK_i, true));
    Feed(Key(SDLK_w, true));
    Flush();
    EXPECT_TRUE(input.Key(KeyCode::I));
    EXPECT_TRUE(input.Key(KeyCode::W)) << "the W key is W while suspended";
    KeyBindings::Suspend(false);
    Feed(Key(SDLK_i, false));
    Feed(Key(SDLK_w, false));
    Flush();
    EXPECT_FALSE(input.Key(KeyCode::I));
    EXPECT_FALSE(input.Key(KeyCode::W));
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.0f);
    KeyBindings::Reset();
}

TEST_F(SdlInputTest, BackKeyAndFullscreenToggles) {
    Feed(Key(SDLK_AC_BACK, true));
    EXPECT_TRUE(input.KeyDown(KeyCode::Escape));
    // Requests come back from Feed itself, so this test needs neither Flush nor EndFrame.
    EXPECT_EQ(Feed(Key(SDLK_F11, true)), SdlInput::Request::ToggleFullscreen);
    EXPECT_EQ(Feed(Key(SDLK_RETURN, true, KMOD_LALT)), SdlInput::Request::ToggleFullscreen);
    EXPECT_FALSE(input.Key(KeyCode::Return)) << "Alt+Enter is for the window, not the game";
    // The same key without the modifier goes to the game. No release is needed in between, because
    // the Alt+Enter press was never recorded as a held key.
    EXPECT_EQ(Feed(Key(SDLK_RETURN, true)), SdlInput::Request::None);
    EXPECT_TRUE(input.Key(KeyCode::Return));
    // Closing the window and SDL_QUIT are separate events, and both must end in the same request.
    EXPECT_EQ(Feed(Window(SDL_WINDOWEVENT_CLOSE)), SdlInput::Request::Quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Feed(quit), SdlInput::Request::Quit);
    EXPECT_EQ(Feed(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), SdlInput::Request::Resized);
}

TEST_F(SdlInputTest, MousePointerIsInPixelsFromTheBottomAndMotionMakesMouseAxes) {
    // A high-density screen: the window is 640x360 units, the drawable 1280x720 pixels.
    device.SetSurface(640, 360, 1280, 720);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    move.motion.xrel = 10;
    move.motion.yrel = 5;  // down the screen
    Feed(move);
    Flush();
    // The scale is 1280 / 640 = 2 and the position is the middle of the window unit: (100 + 0.5) *
    // 2 = 201. For y, (50 + 0.5) * 2 = 101 from the top, which is 619 from the bottom.
    EXPECT_FLOAT_EQ(input.Pointer().x, 201.0f);
    EXPECT_FLOAT_EQ(input.Pointer().y, 720.0f - 101.0f);
    // Motion is scaled to pixels too: 10 units become 20, and 5 units down become -10, since up is
    // positive on the axis.
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 20 * kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), -10 * kMouseAxisPerPixel);
    EndFrame();
    Flush();  // a frame without motion reads 0
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 0.0f);

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    // SDL numbers the right button 3, while the game knows it as 1, so the numbers cannot be
    // passed through unchanged.
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 0;
    press.button.y = 359;
    Feed(press);
    EXPECT_TRUE(input.MouseButtonDown(1));
    // A press moves the pointer as well, with no motion event. The last row, 359, gives 720 -
    // 359.5 * 2 = 1.
    EXPECT_FLOAT_EQ(input.Pointer().y, 1.0f);
    // Mouse events SDL makes up from touches do not count.
    SDL_Event fake = press;
    fake.button.button = SDL_BUTTON_LEFT;
    fake.button.which = SDL_TOUCH_MOUSEID;
    // The copy differs from the real press in its button and its source, so if it were let
    // through, button 0 would read as held.
    Feed(fake);
    EXPECT_FALSE(input.MouseButton(0));
}

TEST_F(SdlInputTest, SeveralFingersAtOnce) {
    device.SetSurface(1000, 500, 1000, 500);
    Feed(Finger(SDL_FINGERDOWN, 901, 0.25f, 0.5f));
    Feed(Finger(SDL_FINGERDOWN, 902, 0.75f, 0.0f));
    ASSERT_EQ(input.Touches().size(), 2u);
    // SDL's ids are arbitrary numbers; the game sees small ones handed out from 0.
    EXPECT_EQ(input.Touches()[0].fingerId, 0);
    EXPECT_EQ(input.Touches()[1].fingerId, 1);
    // The fractions are scaled by the surface: 0.75 * 1000 = 750, and a y of 0 at the top becomes
    // 500 from the bottom.
    EXPECT_FLOAT_EQ(input.Touches()[1].position.x, 750.0f);
    EXPECT_FLOAT_EQ(input.Touches()[1].position.y, 500.0f);
    EndFrame();
    Feed(Finger(SDL_FINGERUP, 901, 0.25f, 0.5f));
    // Once this frame ends the lifted finger leaves the list, which frees id 0 and leaves finger
    // 902 at index 0.
    EndFrame();
    // A new finger takes the lowest free id.
    Feed(Finger(SDL_FINGERDOWN, 903, 0.5f, 0.5f));
    ASSERT_EQ(input.Touches().size(), 2u);
    // The new touch is appended at index 1 but has id 0, so the index in the list must not be
    // taken for the finger's id.
    EXPECT_EQ(input.Touches()[1].fingerId, 0);
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, FocusLossReleasesEverythingAndPauses) {
    GameObject* go = GameObject::Create("Probe");
    auto* probe = go->AddComponent<PauseProbe>();
    // Holds something from each kind of device, so that the focus loss has keys, a mouse button, a
    // pad button, a stick and a finger to let go of.
    Feed(Key(SDLK_w, true));
    Feed(Key(SDLK_LSHIFT, true));
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    Feed(press);
    Feed(PadButton(7, SDL_CONTROLLER_BUTTON_A, true));
    Feed(PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Flush();
    // Ends the frame so that the inputs count as held, not as newly pressed, when focus goes.
    EndFrame();
    // Shows that the keys really were down; otherwise the checks for release below could pass
    // without anything having been released. Space comes from the pad's A button.
    ASSERT_TRUE(input.Key(KeyCode::W));
    ASSERT_TRUE(input.Key(KeyCode::Space));

    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // told twice, paused once
    Flush();
    EXPECT_FALSE(device.focused());
    EXPECT_FALSE(input.Key(KeyCode::W));
    EXPECT_FALSE(input.Key(KeyCode::LeftShift));
    EXPECT_FALSE(input.Key(KeyCode::Space));
    EXPECT_FALSE(input.MouseButton(0));
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.0f);
    // A cancelled touch stays in the list for this frame so the game can see it end. Using at()
    // makes an empty list throw instead of reading past the end.
    EXPECT_EQ(input.Touches().at(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(probe->notes, (std::vector<bool>{true}));
    EndFrame();
    // The key that was down when focus went comes up while away; nothing is stuck on return.
    Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Flush();
    // No key-up for W was ever fed, so this holds because losing focus already released it.
    EXPECT_FALSE(input.Key(KeyCode::W));
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 0.0f);
    EXPECT_EQ(probe->notes, (std::vector<bool>{true, false}));
    // The phone's way of saying the same.
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    Feed(bg);
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    Feed(bg);
    // Checked without a Flush, so the pause and resume notifications must go out from Feed itself.
    EXPECT_EQ(probe->notes, (std::vector<bool>{true, false, true, false}));
}

TEST(StickTest, DeadZoneAndRescale) {
    struct Case {
        int16_t x, y;
        float ex, ey;
    };
    const float dz = 0.2f;
    // The dead zone applies to the length of the stick's vector, not to each axis. A raw 3000,
    // -3000 has length about 0.13 and reads as 0; 19660 is 0.6, and (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // Both axes at full tilt are longer than 1 and are cut back to unit length, 0.7071 each.
    for (Case c : {Case{0, 0, 0, 0}, Case{3000, -3000, 0, 0},  // resting noise
                   Case{6553, 0, 0, 0},                        // at the zone's edge
                   Case{32767, 0, 1, 0}, Case{-32768, 0, -1, 0}, Case{0, 32767, 0, 1},
                   Case{19660, 0, 0.5f, 0},  // 0.6 out is half way from the edge to full tilt
                   Case{32767, 32767, 0.70710678f, 0.70710678f}}) {
        // The sign of y is kept as it is here; turning SDL's downward y into an upward axis is
        // left to the event handling, as the gamepad test below shows.
        Vector2 v = StickFromRaw(c.x, c.y, dz);
        EXPECT_NEAR(v.x, c.ex, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.ey, 1e-3f) << c.x << "," << c.y;
    }
}

TEST_F(SdlInputTest, GamepadSticksAndButtons) {
    Feed(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    Feed(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // up on the stick
    Feed(PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, -32768));
    Feed(PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTY, 0));
    Feed(PadButton(3, SDL_CONTROLLER_BUTTON_A, true));
    Feed(PadButton(3, SDL_CONTROLLER_BUTTON_B, true));
    Feed(PadButton(3, SDL_CONTROLLER_BUTTON_X, true));
    Feed(PadButton(3, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    Feed(PadButton(3, SDL_CONTROLLER_BUTTON_START, true));
    Flush();
    // Right and up at full tilt make a diagonal of length 1, so each axis reads 0.7071 and walking
    // diagonally is no faster.
    EXPECT_NEAR(input.Axis("Horizontal"), 0.7071f, 1e-3f);
    EXPECT_NEAR(input.Axis("Vertical"), 0.7071f, 1e-3f);
    // The right stick drives the same axes as mouse motion, at a fixed amount per frame for full
    // tilt.
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), -kLookStickPerFrame);
    EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), 0.0f);
    // Each pad button stands in for a key or mouse button the game already reads: A for Space, B
    // for E, X for the left mouse button, the right shoulder for Left Shift and Start for Escape.
    EXPECT_TRUE(input.Key(KeyCode::Space));
    EXPECT_TRUE(input.Key(KeyCode::E));
    EXPECT_TRUE(input.MouseButton(0));
    EXPECT_TRUE(input.Key(KeyCode::LeftShift));
    EXPECT_TRUE(input.KeyDown(KeyCode::Escape));
    EndFrame();

    // The keyboard and the pad feed separate layers: letting go on one keeps the other.
    Feed(Key(SDLK_SPACE, true));
    Feed(PadButton(3, SDL_CONTROLLER_BUTTON_A, false));
    Flush();
    EXPECT_TRUE(input.Key(KeyCode::Space));
    // The pad already held Space when the keyboard pressed it, so the key as a whole never went
    // from up to down and there is no new press.
    EXPECT_FALSE(input.KeyDown(KeyCode::Space));

    // Unplugging the pad lets go of what it held.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // In a removal event this is the instance id, the same number the axis and button events
    // carry.
    gone.cdevice.which = 3;
    Feed(gone);
    Flush();
    EXPECT_EQ(device.connectedGamepads(), 0);
    // B, X and the left stick were still held when the pad went, and no release events will come
    // for them.
    EXPECT_FALSE(input.Key(KeyCode::E));
    EXPECT_FALSE(input.MouseButton(0));
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.0f);
    EXPECT_TRUE(input.Key(KeyCode::Space));  // still held on the keyboard
}

// What the menus' focus reads: each button's own pad key, and the stick on the pad's layer
// alone (the arrow keys make the same axes on the keyboard's).
TEST_F(SdlInputTest, EveryPadButtonHoldsItsOwnPadKey) {
    struct Case {
        SDL_GameControllerButton button;
        KeyCode key;
    };
    for (Case c :
         {Case{SDL_CONTROLLER_BUTTON_A, KeyCode::PadSouth}, Case{SDL_CONTROLLER_BUTTON_B, KeyCode::PadEast},
          Case{SDL_CONTROLLER_BUTTON_X, KeyCode::PadWest}, Case{SDL_CONTROLLER_BUTTON_Y, KeyCode::PadNorth},
          Case{SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::PadUp},
          Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::PadDown},
          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadLeft},
          Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::PadRight},
          Case{SDL_CONTROLLER_BUTTON_START, KeyCode::PadStart},
          Case{SDL_CONTROLLER_BUTTON_BACK, KeyCode::PadBack}}) {
        // Pressing, releasing and ending the frame in each round leaves nothing held, so a button
        // that sets the wrong key cannot be hidden by an earlier round.
        Feed(PadButton(5, c.button, true));
        Flush();
        EXPECT_TRUE(input.KeyDown(c.key)) << KeyName(c.key);
        EndFrame();
        Feed(PadButton(5, c.button, false));
        Flush();
        EXPECT_FALSE(input.Key(c.key)) << KeyName(c.key);
        EndFrame();
    }
    // The two sources push in opposite directions on purpose: a mixed-up or summed axis would give
    // the wrong sign or 0 in one of the reads below.
    Feed(Key(SDLK_RIGHT, true));
    Feed(PadAxis(5, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    Flush();
    EXPECT_FLOAT_EQ(input.Axis("Horizontal", InputSource::Gamepad), -1.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal", InputSource::Device), 1.0f);
}

}  // namespace
