/*
 * Keeps the current state of keys, mouse buttons, axes, pointer and touches, and answers the
 * game's questions about it. The setters write that state, mostly after passing an event to an
 * optional observer, and Apply turns such an event back into the matching setter call. Keys,
 * buttons and axes are stored per source, so several devices can drive one control without
 * cancelling each other. Down and up edges and touch phases build up until EndFrame, which must
 * therefore run after the frame's readers. The Input functions at the end are the game's view,
 * where most queries go blank while input is held from the game.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace engine {
namespace {
// Indexed by the numeric value of KeyCode, so the order must match the enum: "A" stands at index 1
// and KeyCodeFromName("A") returns the code with value 1.
constexpr const char* kKeyNames[] = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "Space",
    "Return",      "Escape",
    "Tab",         "Backspace",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "LeftArrow",   "RightArrow",
    "UpArrow",     "DownArrow",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
    "PadSouth",    "PadEast",
    "PadWest",     "PadNorth",
    "PadUp",       "PadDown",
    "PadLeft",     "PadRight",
    "PadStart",    "PadBack",
};
// Catches a missing or surplus name, but not two names in the wrong order.
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count), "a name for every key");

bool IsStickAxis(std::string_view axis) {
    return axis == "Horizontal" || axis == "Vertical";
}
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    // Starts past "None", since that name and an unknown one both end in KeyCode::None. Matching
    // is case-sensitive.
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* KeyName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

// Each source owns one bit of heldBy, and edges come only from the change between no holder and
// some holder. With sources 1 and 2, pressing both takes heldBy from 0 to 2 to 6 and sets down
// once; releasing both takes it to 4, then 0, and sets up only at the end. Repeating the same
// state sets no new edge.
void InputSystem::Press(Pressable& p, InputSource source, bool held) {
    uint8_t bit = static_cast<uint8_t>(1u << static_cast<unsigned>(source));
    bool was = p.heldBy != 0;
    p.heldBy = held ? (p.heldBy | bit) : (p.heldBy & ~bit);
    bool now = p.heldBy != 0;
    // Edges are only set here and stay until EndFrame, so a press and release within one frame
    // leaves both down and up true although nothing is held any more.
    if (!was && now) p.down = true;
    if (was && !now) p.up = true;
}

void InputSystem::SetAxis(const std::string& axis, float value, InputSource source) {
    // The observer hears of the change before it is stored, so it still reads the old state.
    // On-screen input is stored but not reported.
    if (source != InputSource::OnScreen)
        Tell({.kind = InputEvent::Kind::Axis, .source = source, .axis = axis, .value = value});
    auto it = axes_.find(axis);
    // A new axis starts with 0 for every source, so the sum in Axis is right before the others
    // have written.
    if (it == axes_.end()) it = axes_.emplace(axis, std::array<float, kSources>{}).first;
    it->second[static_cast<size_t>(source)] = value;
}

void InputSystem::SetKey(KeyCode key, bool held, InputSource source) {
    // None and Count are not real keys; Count would also index past the named keys.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    if (source != InputSource::OnScreen)
        Tell({.kind = InputEvent::Kind::Key, .source = source, .key = key, .down = held});
    Press(keys_[static_cast<size_t>(key)], source, held);
}

void InputSystem::SetMouseButton(int button, bool held, InputSource source) {
    if (button < 0 || button >= kButtons) return;
    if (source != InputSource::OnScreen)
        Tell({.kind = InputEvent::Kind::MouseButton, .source = source, .index = button, .down = held});
    Press(buttons_[button], source, held);
}

void InputSystem::SetPointer(const Vector2& position) {
    Tell({.kind = InputEvent::Kind::Pointer, .position = position});
    pointer_ = position;
}

// Goes through Press, so a key gets its up edge only if this source was the last one holding it.
// The observer is not told.
void InputSystem::ReleaseSource(InputSource source) {
    for (auto& [name, values] : axes_) values[static_cast<size_t>(source)] = 0;
    for (auto& k : keys_) Press(k, source, false);
    for (auto& b : buttons_) Press(b, source, false);
}

void InputSystem::ReleaseAll() {
    Tell({.kind = InputEvent::Kind::ReleaseAll});
    for (int s = 0; s < kSources; ++s) ReleaseSource(static_cast<InputSource>(s));
    // A finger that already ended keeps that phase; the others are cancelled and stay visible
    // until EndFrame removes them.
    for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    ++releaseCount_;
}

void InputSystem::SetTouch(int fingerId, const Vector2& position, bool down) {
    Tell({.kind = InputEvent::Kind::Touch, .index = fingerId, .down = down, .position = position});
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    // An ended or cancelled touch can still be in the list until EndFrame, but it no longer counts
    // as the same contact. A lift without a live touch is ignored.
    bool live = it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled;
    if (!live) {
        if (!down) return;
        // A finger landing again on the frame it lifted starts afresh.
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back({fingerId, position, Vector2(0), TouchPhase::Began});
        return;
    }
    // Movement adds up over the frame: reports at x 10, 14 and 15 give a delta of 5. Began is kept
    // even if the finger moves, so readers don't miss the landing.
    it->deltaPosition += position - it->position;
    it->position = position;
    if (!down)
        it->phase = TouchPhase::Ended;
    else if (it->phase != TouchPhase::Began && it->deltaPosition != Vector2(0))
        it->phase = TouchPhase::Moved;
}

void InputSystem::Tell(const InputEvent& e) const {
    if (observer) observer(e);
}

// Replays through the public setters, so their range checks apply and the observer is told again
// as for fresh input.
void InputSystem::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Axis:
            return SetAxis(e.axis, e.value, e.source);
        case InputEvent::Kind::Key:
            return SetKey(e.key, e.down, e.source);
        case InputEvent::Kind::MouseButton:
            return SetMouseButton(e.index, e.down, e.source);
        case InputEvent::Kind::Pointer:
            return SetPointer(e.position);
        case InputEvent::Kind::Touch:
            return SetTouch(e.index, e.position, e.down);
        case InputEvent::Kind::ReleaseAll:
            return ReleaseAll();
    }
}

float InputSystem::Axis(std::string_view axis) const {
    auto it = axes_.find(axis);
    if (it == axes_.end()) return 0;
    float sum = 0;
    for (float v : it->second) sum += v;
    // Stick axes stay within -1 to 1 when sources add up: 1 and 0.5 give 1 for "Horizontal", but
    // 1.5 for an axis that isn't a stick.
    return IsStickAxis(axis) ? std::clamp(sum, -1.0f, 1.0f) : sum;
}

float InputSystem::Axis(std::string_view axis, InputSource source) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0 : it->second[static_cast<size_t>(source)];
}

bool InputSystem::Key(KeyCode key) const {
    // The bound check keeps Count from being used as an index. None passes it but reads as not
    // held, because SetKey refuses it.
    return key < KeyCode::Count && keys_[static_cast<size_t>(key)].heldBy != 0;
}
bool InputSystem::Key(KeyCode key, InputSource source) const {
    return key < KeyCode::Count &&
           (keys_[static_cast<size_t>(key)].heldBy & (1u << static_cast<unsigned>(source))) != 0;
}
bool InputSystem::KeyDown(KeyCode key) const {
    return key < KeyCode::Count && keys_[static_cast<size_t>(key)].down;
}
bool InputSystem::KeyUp(KeyCode key) const {
    return key < KeyCode::Count && keys_[static_cast<size_t>(key)].up;
}
bool InputSystem::MouseButton(int b) const {
    return b >= 0 && b < kButtons && buttons_[b].heldBy != 0;
}
bool InputSystem::MouseButton(int b, InputSource source) const {
    return b >= 0 && b < kButtons && (buttons_[b].heldBy & (1u << static_cast<unsigned>(source))) != 0;
}
bool InputSystem::MouseButtonDown(int b) const {
    return b >= 0 && b < kButtons && buttons_[b].down;
}
bool InputSystem::MouseButtonUp(int b) const {
    return b >= 0 && b < kButtons && buttons_[b].up;
}

// Clears only what belongs to one frame; held bits and axis values carry over until a setter
// changes them.
void InputSystem::EndFrame() {
    for (auto& k : keys_) k.down = k.up = false;
    for (auto& b : buttons_) b.down = b.up = false;
    // Finished touches must go before the loop below, which would otherwise turn them into
    // Stationary ones that never leave.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }
}

void InputSystem::Dump(Json& out) const {
    Json axes = Json::object();
    // Writes the combined value the sources give together, not each source's share.
    for (const auto& [name, values] : axes_) axes[name] = Codec<float>::Encode(Axis(name));
    Json held = Json::array();
    for (size_t i = 1; i < keys_.size(); ++i)
        if (keys_[i].heldBy) held.push_back(kKeyNames[i]);
    Json buttons = Json::array();
    for (int b = 0; b < kButtons; ++b)
        if (buttons_[b].heldBy) buttons.push_back(b);
    Json touches = Json::array();
    for (const auto& t : touches_)
        touches.push_back({{"fingerId", t.fingerId}, {"position", Codec<Vector2>::Encode(t.position)}});
    out["input"] = {{"axes", axes},
                    {"keys", held},
                    {"mouseButtons", buttons},
                    {"pointer", Codec<Vector2>::Encode(pointer_)},
                    {"touches", touches}};
}

float Input::GetAxis(std::string_view axis) {
    // Holding input from the game only masks the answer; the system goes on tracking. A key still
    // down when the hold ends reads as held again, without a new down edge.
    return System().heldFromGame() ? 0.0f : System().Axis(axis);
}
bool Input::GetKey(KeyCode key) {
    return !System().heldFromGame() && System().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return !System().heldFromGame() && System().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return !System().heldFromGame() && System().KeyUp(key);
}
bool Input::GetMouseButton(int b) {
    return !System().heldFromGame() && System().MouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return !System().heldFromGame() && System().MouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return !System().heldFromGame() && System().MouseButtonUp(b);
}
// Unlike the queries above, the position is reported even while input is held from the game.
Vector3 Input::mousePosition() {
    Vector2 p = System().Pointer();
    return {p.x, p.y, 0};
}

}  // namespace engine

const std::vector<std::pair<std::string, engine::KeyCode>>& engine::EnumTraits<engine::KeyCode>::Entries() {
    // Built once on the first call, in enum order and including "None", so the returned reference
    // stays valid for later callers.
    static const std::vector<std::pair<std::string, engine::KeyCode>> entries = [] {
        std::vector<std::pair<std::string, engine::KeyCode>> e;
        for (size_t i = 0; i < std::size(engine::kKeyNames); ++i)
            e.emplace_back(engine::kKeyNames[i], static_cast<engine::KeyCode>(i));
        return e;
    }();
    return entries;
}
