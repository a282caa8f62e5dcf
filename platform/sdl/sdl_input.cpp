/*
 * Translates SDL events into the input package's keys, mouse buttons, touches and axes. Handle
 * passes keys, buttons, the pointer and touches on as each event arrives, but mouse motion and
 * gamepad state are just stored. Flush then turns those stores and the held keys into axes and pad
 * keys, so it has to run after the frame's events. Key presses pass through the player's bindings
 * on the way in, while gamepad bindings are looked up in Flush. Losing focus empties the stores,
 * and pad events are dropped until focus returns.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/key_bindings.h"

namespace engine {

KeyCode KeyCodeFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    // The phone's back button arrives as a scancode with no useful key symbol on some devices.
    if (scancode == SDL_SCANCODE_AC_BACK || key == SDLK_AC_BACK) return KeyCode::Escape;
    // SDL's letter symbols are consecutive, so the distance from SDLK_a is added to KeyCode::A:
    // SDLK_c lies 2 further and gives A + 2. This needs the letters in KeyCode to stay consecutive
    // and in order; the digits and F1 to F12 below rely on the same.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// The distance from the centre is rescaled, not each axis, so the direction is kept. With the dead
// zone at 0.2, a stick at (0.6, 0) has length 0.6, scaled becomes 0.4 / 0.8 = 0.5 and the result
// is (0.5, 0). The dead zone must be below 1, as 1 - deadZone is a divisor.
Vector2 StickFromRaw(int16_t x, int16_t y, float deadZone) {
    // Raw values run from -32768 to 32767, so the lowest one divided by 32767 falls just under -1
    // and is raised to it.
    Vector2 v(std::max(-1.0f, x / 32767.0f), std::max(-1.0f, y / 32767.0f));
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The test for 0 keeps the division by length valid even if a negative dead zone is passed.
    if (length <= deadZone || length == 0.0f) return Vector2(0);
    // A stick pushed into a corner can be longer than 1; the cap brings (1, 1) back to about
    // (0.71, 0.71).
    float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return v * (scaled / length);
}

namespace {

// What each gamepad button stands for: a key, or (key None) mouse button 0.
struct PadBinding {
    SDL_GameControllerButton button;
    KeyCode key;
};
constexpr PadBinding kPadKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, KeyCode::Space},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::E},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::LeftShift},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::LeftShift},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_X, KeyCode::None},
};

// Every button also holds its own pad key, which the menus' focus reads.
constexpr PadBinding kPadPlaces[] = {
    {SDL_CONTROLLER_BUTTON_A, KeyCode::PadSouth},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::PadEast},
    {SDL_CONTROLLER_BUTTON_X, KeyCode::PadWest},
    {SDL_CONTROLLER_BUTTON_Y, KeyCode::PadNorth},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::PadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::PadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::PadRight},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::PadStart},
    {SDL_CONTROLLER_BUTTON_BACK, KeyCode::PadBack},
};

// Gives -1 for further buttons, such as the side ones, and Handle drops those events.
int MouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool Held(const std::bitset<static_cast<size_t>(KeyCode::Count)>& held, KeyCode a, KeyCode b) {
    return held[static_cast<size_t>(a)] || held[static_cast<size_t>(b)];
}

}  // namespace

SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

// Sizes are kept at 1 or more because the window size is a divisor when positions and motion are
// scaled.
void SdlInput::SetSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowW_ = std::max(1, windowWidth);
    windowH_ = std::max(1, windowHeight);
    drawableW_ = std::max(1, drawableWidth);
    drawableH_ = std::max(1, drawableHeight);
}

// With a 1280x720 window on a 2560x1440 drawable both scales are 2: window point (0, 0) becomes
// (1, 1439), and the bottom row, y = 719, becomes 1.
Vector2 SdlInput::PointerFromWindow(float x, float y) const {
    float sx = static_cast<float>(drawableW_) / windowW_;
    float sy = static_cast<float>(drawableH_) / windowH_;
    // The centre of the pixel, counted from the bottom.
    return {(x + 0.5f) * sx, drawableH_ - (y + 0.5f) * sy};
}

// Only a landing finger gets a new id. Motion or a lift from a finger not in fingers_ gives -1,
// which Handle takes as a touch to ignore.
int SdlInput::TouchId(SDL_FingerID finger, bool landing) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!landing) return -1;
    // The lowest id no finger down holds, so ids stay small like a phone's.
    int id = 0;
    // Tries 0, 1, 2 and so on against every id in use. With 0 and 2 taken, 0 is refused, 1 is
    // free, and the break leaves before the ++id, so id stays 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, used] : fingers_)
            if (used == id) taken = true;
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

// Changes to the window itself are not made here but returned as a Request for the caller to carry
// out. After Resized the caller has to call SetSurface, or pointer and touch positions keep being
// scaled by the old size.
SdlInput::Request SdlInput::Handle(const SDL_Event& e, World& world) {
    InputSystem& input = world.GetSystem<InputSystem>();
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return Request::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            LoseFocus(world);
            return Request::None;
        case SDL_APP_DIDENTERFOREGROUND:
            GainFocus(world);
            return Request::None;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Request::Quit;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    LoseFocus(world);
                    return Request::None;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    GainFocus(world);
                    return Request::None;
#ifdef __EMSCRIPTEN__
                // A browser tab hidden or shown again is the app going to the background
                // and back.
                case SDL_WINDOWEVENT_HIDDEN:
                    LoseFocus(world);
                    return Request::None;
                case SDL_WINDOWEVENT_SHOWN:
                    GainFocus(world);
                    return Request::None;
#endif
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return Request::Resized;
                default:
                    return Request::None;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode sym = e.key.keysym.sym;
            // Tested before the bindings, so these presses never reach the game or downAs_.
            // Repeats are left out, or holding the key would flip the window back and forth.
            if (down && !e.key.repeat &&
                (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                return Request::ToggleFullscreen;
            if (e.key.repeat) return Request::None;
            // The player's bindings: the game only ever sees its own keys.
            const KeyCode device = KeyCodeFromSdl(sym, e.key.keysym.scancode);
            KeyCode k = KeyBindings::ToGame(device);
            // A release follows the press, not the current bindings. If a key went down as Space
            // and is bound to E before it comes up, Space is let go; otherwise Space would stay
            // held.
            if (auto it = downAs_.find(device); !down && it != downAs_.end()) k = it->second;
            if (down)
                downAs_[device] = k;
            else
                downAs_.erase(device);
            // This comes after the bookkeeping in downAs_, so a key pressed while it stood for
            // nothing is also released as nothing, even if it has been bound since.
            if (k == KeyCode::None) return Request::None;
            // Indexed by the game's key, not the device's, so a key bound to W drives the
            // "Vertical" axis in Flush too.
            held_[static_cast<size_t>(k)] = down;
            input.SetKey(k, down, InputSource::Device);
            return Request::None;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return Request::None;
            input.SetPointer(
                PointerFromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            // Several motion events can arrive in one frame, so they add up until Flush. On a
            // drawable twice the window's size, steps of 3 and 4 make 14 pixels, which Flush sends
            // as 1.4.
            mouseMotion_.x += e.motion.xrel * static_cast<float>(drawableW_) / windowW_;
            mouseMotion_.y -= e.motion.yrel * static_cast<float>(drawableH_) / windowH_;
            return Request::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return Request::None;
            int b = MouseButtonIndex(e.button.button);
            if (b < 0) return Request::None;
            // The pointer is moved first, so the click counts at its own position even when no
            // motion event came before it.
            input.SetPointer(
                PointerFromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, InputSource::Device);
            return Request::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = TouchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return Request::None;  // a finger that landed before focus came back
            // Finger positions arrive as fractions of the window from its top left, so they are
            // multiplied by the drawable size directly: y = 0.25 on a height of 720 gives 540 from
            // the bottom.
            Vector2 at(e.tfinger.x * drawableW_, (1.0f - e.tfinger.y) * drawableH_);
            bool down = e.type != SDL_FINGERUP;
            input.SetTouch(id, at, down);
            // Forgetting the finger after its lift is reported frees the id for the next one to
            // land.
            if (!down) fingers_.erase(e.tfinger.fingerId);
            return Request::None;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // For this event `which` is the device index; the pad is known by its instance id.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // SDL counts how often a device is opened, so if the same pad is announced twice
                // this gives back the earlier open and the new handle stays valid.
                if (pads_[id].controller) SDL_GameControllerClose(pads_[id].controller);
                pads_[id].controller = c;
            }
            return Request::None;
        }
        // Here `which` is already the instance id. Erasing the entry takes the pad's axes and
        // buttons with it, so a stick tilted while unplugged stops counting at the next Flush.
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                if (it->second.controller) SDL_GameControllerClose(it->second.controller);
                pads_.erase(it);
            }
            return Request::None;
        }
        // The bound protects the array index. A pad not yet in pads_ gets an entry here with no
        // controller, and it counts in connectedGamepads too.
        case SDL_CONTROLLERAXISMOTION:
            if (focused_ && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
                pads_[e.caxis.which].axes[e.caxis.axis] = e.caxis.value;
            return Request::None;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (focused_ && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
                pads_[e.cbutton.which].buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
            return Request::None;
        default:
            return Request::None;
    }
}

void SdlInput::Flush(World& world) {
    InputSystem& input = world.GetSystem<InputSystem>();
    // Opposite keys cancel to 0, while D and the right arrow together still give 1.
    float h = (Held(held_, KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) -
              (Held(held_, KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
    float v = (Held(held_, KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) -
              (Held(held_, KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
    input.SetAxis("Horizontal", h, InputSource::Device);
    input.SetAxis("Vertical", v, InputSource::Device);
    input.SetAxis("Mouse X", mouseMotion_.x * kMouseAxisPerPixel, InputSource::Device);
    input.SetAxis("Mouse Y", mouseMotion_.y * kMouseAxisPerPixel, InputSource::Device);
    // Cleared so that each motion counts for one frame; otherwise the axes would go on reporting
    // movement after the mouse had stopped.
    mouseMotion_ = Vector2(0);

    // Several pads add up, the sum kept within a full tilt.
    Vector2 move(0), look(0);
    std::bitset<SDL_CONTROLLER_BUTTON_MAX> buttons;
    for (const auto& [id, pad] : pads_) {
        move += StickFromRaw(pad.axes[SDL_CONTROLLER_AXIS_LEFTX], pad.axes[SDL_CONTROLLER_AXIS_LEFTY]);
        look += StickFromRaw(pad.axes[SDL_CONTROLLER_AXIS_RIGHTX], pad.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
        buttons |= pad.buttons;
    }
    auto clamp1 = [](float f) { return std::clamp(f, -1.0f, 1.0f); };
    input.SetAxis("Horizontal", clamp1(move.x), InputSource::Gamepad);
    // SDL's stick y grows downwards, so the sign is turned: a stick pushed fully up gives +1.
    input.SetAxis("Vertical", -clamp1(move.y), InputSource::Gamepad);
    input.SetAxis("Mouse X", clamp1(look.x) * kLookStickPerFrame, InputSource::Gamepad);
    input.SetAxis("Mouse Y", -clamp1(look.y) * kLookStickPerFrame, InputSource::Gamepad);
    // Both shoulders stand for one key: it is held while either is.
    bool shift = buttons[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] || buttons[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER];
    // A face button the player gave to another action acts as that action's button: its
    // place is looked up in the bindings, and the button of that place stands in.
    auto boundButton = [&](SDL_GameControllerButton own) -> bool {
        // Finds the pad key of `own`, then the first button whose pad key the bindings turn into
        // that one. If PadWest is bound to PadSouth and no earlier row leads there, asking for A
        // reads the X button, so X holds Space.
        for (const PadBinding& place : kPadPlaces) {
            if (place.button != own) continue;
            for (const PadBinding& other : kPadPlaces)
                if (KeyBindings::ToGame(other.key) == place.key) return buttons[other.button];
            // No button leads to this place under the current bindings, so the action counts as
            // not held.
            return false;
        }
        return buttons[own];
    };
    for (const PadBinding& b : kPadKeys) {
        // Two rows write LeftShift. Given each shoulder's own state, the right one's row would
        // come last and could release a key the left one still holds.
        bool held = b.key == KeyCode::LeftShift ? shift : boundButton(b.button);
        if (b.key == KeyCode::None)
            input.SetMouseButton(0, held, InputSource::Gamepad);
        else
            input.SetKey(b.key, held, InputSource::Gamepad);
    }
    // These report the physical buttons without the bindings, so holding A sets PadSouth whatever
    // action A has been given.
    for (const PadBinding& b : kPadPlaces) input.SetKey(b.key, buttons[b.button], InputSource::Gamepad);
}

void SdlInput::LoseFocus(World& world) {
    world.GetSystem<InputSystem>().ReleaseAll();
    // What was held when focus went is let go here too, or the next flush would hold it again.
    held_.reset();
    downAs_.clear();
    mouseMotion_ = Vector2(0);
    fingers_.clear();
    // The pads stay open and listed; just their state is cleared, so they work again after focus
    // returns without being plugged in anew.
    for (auto& [id, pad] : pads_) {
        pad.axes.fill(0);
        pad.buttons.reset();
    }
    focused_ = false;
    // Going to the background and losing the window's focus can both be reported for one switch;
    // paused_ lets the world hear of it once.
    if (!paused_) {
        paused_ = true;
        world.SetApplicationPaused(true);
    }
}

// A gain with no loss before it, such as the one when the window first opens, sends no resume
// because paused_ starts out false.
void SdlInput::GainFocus(World& world) {
    focused_ = true;
    if (paused_) {
        paused_ = false;
        world.SetApplicationPaused(false);
    }
}

}  // namespace engine
