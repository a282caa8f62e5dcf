// Device input through SDL: keyboard, mouse, touch and gamepads fed into the input package.
//
// The window's event pump hands every event to Handle(), then calls Flush() once per frame
// (axes that sum up a frame: the keyboard's direction keys, mouse motion, the sticks).
// Keyboard, mouse and touch feed InputSource::Device, gamepads InputSource::Gamepad:
//   keys       SDL keys to KeyCode (layout keys, so a labelled W is W); Escape and the
//              phone's back key are the back key (Escape); WASD and the arrow keys also
//              make "Horizontal" / "Vertical";
//   mouse      the pointer in screen pixels from the lower-left corner (+y up, as the UI
//              takes it); buttons left 0, right 1, middle 2; "Mouse X" / "Mouse Y" are the
//              frame's motion (+y up) times kMouseAxisPerPixel;
//   touch      every finger as a touch (small ids from 0, reused once lifted); the mouse
//              events SDL makes up from touches are ignored;
//   gamepads   left stick to "Horizontal" / "Vertical", right stick to "Mouse X" / "Mouse Y"
//              (times kLookStickPerFrame), A Space, B E, X mouse button 0, either shoulder
//              LeftShift, Start Escape; besides, every button holds its pad key (A PadSouth,
//              B PadEast, the d-pad PadUp..PadRight, ...); plugged in and out at any time.
// Focus loss lets go of every held input (ReleaseAll) and sends the pause notification;
// focus gain sends the resume. This header is for platform/sdl and its tests only.
#pragma once
#include <SDL.h>

#include <array>
#include <bitset>
#include <map>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace engine {

inline constexpr float kStickDeadZone = 0.2f;
inline constexpr float kMouseAxisPerPixel = 0.1f;
inline constexpr float kLookStickPerFrame = 1.0f;

// KeyCode::None for keys the game has no name for.
KeyCode KeyCodeFromSdl(SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN);

// A stick's position in -1..1 per axis, SDL's raw values (y down) kept as they are. Inside
// the round dead zone it reads 0; beyond it the distance is rescaled so that movement
// starts from 0 at the zone's edge and reaches 1 at full tilt.
Vector2 StickFromRaw(int16_t x, int16_t y, float deadZone = kStickDeadZone);

class SdlInput {
public:
    enum class Request { None, Quit, ToggleFullscreen, Resized };

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window size in SDL's units and the drawable in pixels (they differ on high-density
    // screens); pointer positions are scaled from one to the other.
    void SetSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    Request Handle(const SDL_Event& event, World& world);
    void Flush(World& world);

    bool focused() const { return focused_; }
    int connectedGamepads() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;  // none for pads seen only through events
        std::array<int16_t, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::bitset<SDL_CONTROLLER_BUTTON_MAX> buttons;
    };
    void LoseFocus(World& world);
    void GainFocus(World& world);
    Vector2 PointerFromWindow(float x, float y) const;
    int TouchId(SDL_FingerID finger, bool landing);

    int windowW_ = 1280, windowH_ = 720, drawableW_ = 1280, drawableH_ = 720;
    std::bitset<static_cast<size_t>(KeyCode::Count)> held_;
    // The game's key each held device key went down as: its release goes there too, even
    // when the bindings changed in between (a key just bound, a binding screen's wait).
    std::map<KeyCode, KeyCode> downAs_;
    Vector2 mouseMotion_{0};
    std::map<SDL_JoystickID, Pad> pads_;
    std::map<SDL_FingerID, int> fingers_;
    bool focused_ = true;
    bool paused_ = false;
};

}  // namespace engine
