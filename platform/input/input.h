// The virtual input the game reads: axes, keys, mouse buttons, the pointer, the back key.
//
// Several sources feed it at once (a script, the keyboard and mouse, on-screen controls,
// a gamepad). Each source writes its own layer: an axis reads the sum of its sources'
// values, clamped to -1..1 for "Horizontal" and "Vertical"; a key or button is held while
// any source holds it, and pressed this frame on the frame it went from free to held.
// Focus loss (ReleaseAll) lets go of everything, so nothing can stay stuck.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/world.h"

namespace engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // A gamepad's buttons by place (south is A on most pads, east B), so menus and scripts
    // can tell them from the keys the same pad also stands for.
    PadSouth,
    PadEast,
    PadWest,
    PadNorth,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadStart,
    PadBack,
    Count
};

// "W", "Space", "LeftShift", "Alpha1"...; KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyName(KeyCode key);

// A finger on the screen. Began on the frame it lands, Moved / Stationary while down, Ended
// on the frame it lifts, Canceled when focus loss lets go of it; gone the frame after.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {
    int fingerId = 0;
    Vector2 position{0};       // pixels, origin lower-left, like the pointer
    Vector2 deltaPosition{0};  // since last frame
    TouchPhase phase = TouchPhase::Began;
};

// Who is feeding the input; each has its own layer.
enum class InputSource : uint8_t { Script = 0, Device = 1, OnScreen = 2, Gamepad = 3 };

// One write into the input from outside the program (a device, a gamepad, a test or
// script), as a recording keeps it. The on-screen layer is not one: it follows from the
// pointer and touches.
struct InputEvent {
    enum class Kind : uint8_t { Axis, Key, MouseButton, Pointer, Touch, ReleaseAll };
    Kind kind = Kind::Axis;
    InputSource source = InputSource::Device;
    std::string axis{};           // Axis
    KeyCode key = KeyCode::None;  // Key
    int index = 0;                // MouseButton: the button; Touch: the finger
    bool down = false;            // Key, MouseButton, Touch
    float value = 0;              // Axis
    Vector2 position{0};          // Pointer, Touch
};

class InputSystem final : public System {
public:
    int Order() const override { return -1000; }
    void EndFrame() override;
    void Dump(Json& out) const override;

    void SetAxis(const std::string& axis, float value, InputSource source = InputSource::Script);
    void SetKey(KeyCode key, bool held, InputSource source = InputSource::Script);
    void SetMouseButton(int button, bool held, InputSource source = InputSource::Script);
    // In screen pixels from the lower-left corner, +y up (the UI's screen space).
    void SetPointer(const Vector2& position);
    // Lets go of every key, button and axis of every source (focus loss).
    void ReleaseAll();
    // Lets go of what one source holds (e.g. a touch control that is disabled).
    void ReleaseSource(InputSource source);
    // A finger landing or moving (down) or lifting (!down), from the device backend or a test.
    void SetTouch(int fingerId, const Vector2& position, bool down);
    // Told every write that is not the on-screen layer's, in order (for recordings).
    std::function<void(const InputEvent&)> observer;
    // Feeds a recorded write back in, as it was made.
    void Apply(const InputEvent& event);

    // Bumped by every ReleaseAll, so pointer users (the UI) can drop their presses.
    uint64_t releaseCount() const { return releaseCount_; }

    // While set (this frame began under a full-screen ad), what game code reads through
    // Input sees nothing held, pressed or touched: the keys and touches are the ad's (Escape
    // closing it does not also ask the game's quit question). The UI reads on unaffected.
    void SetHeldFromGame(bool held) { heldFromGame_ = held; }
    bool heldFromGame() const { return heldFromGame_; }

    float Axis(std::string_view axis) const;
    // What one source alone writes to an axis (the gamepad's stick without the keyboard).
    float Axis(std::string_view axis, InputSource source) const;
    bool Key(KeyCode key) const;
    bool KeyDown(KeyCode key) const;
    bool KeyUp(KeyCode key) const;
    bool MouseButton(int button) const;
    bool MouseButtonDown(int button) const;
    bool MouseButtonUp(int button) const;
    // Held by this one source.
    bool MouseButton(int button, InputSource source) const;
    bool Key(KeyCode key, InputSource source) const;
    Vector2 Pointer() const { return pointer_; }
    const std::vector<Touch>& Touches() const { return touches_; }

private:
    static constexpr int kButtons = 3;
    static constexpr int kSources = 4;
    struct Pressable {
        uint8_t heldBy = 0;  // bit per source
        bool down = false;
        bool up = false;
    };
    void Press(Pressable& p, InputSource source, bool held);
    void Tell(const InputEvent& e) const;

    std::map<std::string, std::array<float, kSources>, std::less<>> axes_;
    std::array<Pressable, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::array<Pressable, kButtons> buttons_{};
    Vector2 pointer_{0};
    std::vector<Touch> touches_;
    uint64_t releaseCount_ = 0;
    bool heldFromGame_ = false;
};

// What game code calls.
struct Input {
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static int touchCount() {
        return System().heldFromGame() ? 0 : static_cast<int>(System().Touches().size());
    }
    // The index-th finger this frame (0 .. touchCount() - 1).
    static Touch GetTouch(int index) { return System().Touches().at(static_cast<size_t>(index)); }
    // The back key (Escape on desktop, the back button on phones) pressed this frame.
    static bool BackPressed() { return GetKeyDown(KeyCode::Escape); }
    static InputSystem& System() { return World::Current().GetSystem<InputSystem>(); }
};

}  // namespace engine

// Key names in data files and the dump ("Space", "LeftShift", ...).
template <>
struct engine::EnumTraits<engine::KeyCode> {
    static const std::vector<std::pair<std::string, engine::KeyCode>>& Entries();
};
