// The UI event system: turns the pointer (mouse button 0 at the pointer position, and each
// touch) into presses, drags, releases and clicks on UI elements.
//
// Hit test: the ray-cast targets are the enabled graphics with raycastTarget on, and the
// enabled touch-control areas, on active objects in enabled canvases, minus the subtrees of
// canvas groups that block no raycasts. They are tried from the top of the draw order down:
// canvases by sortingOrder, then later in the hierarchy (later siblings, children after
// parents) on top. The first target containing the point takes the pointer, so an active
// overlay blocks what lies under it; objects that are not active take nothing.
//
// Focus: on canvases with `navigation` on, one control at a time holds the keyboard and
// gamepad focus (see focus_navigation.h for which controls can). The arrow keys, the d-pad
// and the left stick move it to the nearest reachable control that way; Tab and Shift+Tab
// step through them in reading order (wrapping); Enter, Space or the gamepad's south button
// press it; Escape or the east button press the topmost reachable back button. When the
// focused control hides or gets covered, the focus goes back to the control a pop-up
// covered, else to a `focusFirst` control, else to the nearest one; a press with the
// pointer moves it to the control pressed. A `focusFirst` control that becomes reachable
// later takes the focus too, as long as the player has not moved it on that screen. The renderer outlines the
// focused control.
//
// The system is created by the first canvas or touch control that wakes up, and runs in the
// input phase after the device backends and the script have fed the input.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_handler.h"

namespace engine {

class Graphic;
class Selectable;
struct FocusCandidate;

struct UIRaycastHit {
    // The target that took the point (a graphic or a touch-control area) and its object.
    Component* target = nullptr;
    GameObject* object = nullptr;
    // The handler the press goes to (nearest at or above the target), if any.
    PointerHandler* handler = nullptr;
    Component* handlerComponent = nullptr;
    explicit operator bool() const { return target != nullptr; }
};

class EventSystem final : public System {
public:
    static EventSystem& Current() { return World::Current().GetSystem<EventSystem>(); }

    int Order() const override { return 100; }
    void PollInput() override;
    void Dump(Json& out) const override;

    // The topmost ray-cast target at a screen point.
    UIRaycastHit Raycast(const Vector2& screenPoint) const;
    // Every ray-cast target at a screen point, topmost first.
    std::vector<UIRaycastHit> RaycastAll(const Vector2& screenPoint) const;
    // True when a ray-cast target lies under the pointer (game code leaves such touches to
    // the UI).
    bool IsPointerOverUI(int pointerId = PointerEventData::kMouse) const;

    // Pointer events, as PollInput feeds them; tests and ScriptClick call them directly.
    void PointerDown(int pointerId, const Vector2& position);
    void PointerMove(int pointerId, const Vector2& position);
    void PointerUp(int pointerId, const Vector2& position);
    // Ends a press without a click (the handler gets OnPointerUp with `canceled`).
    void CancelPointer(int pointerId);
    void CancelAll();
    // The component a pointer is holding down, if any.
    Component* PressedBy(int pointerId) const;

    // Root canvases register themselves while enabled and active.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Active, enabled root canvases, bottom first.
    std::vector<Canvas*> CanvasesInDrawOrder() const;

    // The control holding the focus, or none (no navigable screen, or nothing reachable).
    Selectable* Focused() const;
    // Moves the focus there (it takes when the control is reachable on the next update).
    void SetFocus(Selectable* control);
    // What the focus keys do, as PollInput calls them; each returns false when nothing took
    // it. `direction` is a unit axis, +y up.
    bool MoveFocus(const Vector2& direction);
    // An arrow: to the focused control first (a slider steps), else the focus moves.
    bool Arrow(const Vector2& direction);
    bool StepFocus(bool backwards);
    bool SubmitFocus();
    bool PressBack();

    // While a component takes the keys (a binding waiting for the key the player presses
    // next), the focus keys do nothing: Enter, Space, Escape and the arrows are its to read.
    // It gives them back with ReleaseKeys, or by being disabled or destroyed.
    void TakeKeys(Component* by) { keysTakenBy_ = by; }
    void ReleaseKeys(Component* by) {
        if (keysTakenBy_.Get() == by) keysTakenBy_ = nullptr;
    }
    bool KeysTaken() const;

private:
    struct PointerState {
        Vector2 position{0};
        Vector2 pressPosition{0};
        Handle<Component> pressed;
        bool down = false;
    };
    PointerEventData EventFor(int pointerId, const PointerState& p, const Vector2& delta) const;
    // The handler a pointer holds, or none once it is gone, disabled or inactive.
    static PointerHandler* LiveHandler(const PointerState& p);
    // Keeps the focus on a reachable control (or moves it off one that hid or was covered)
    // and returns the reachable ones: all of them when `all`, else at least the focused one,
    // the one to go back to and the `focusFirst` ones (a frame without focus keys tests only
    // those for cover).
    std::vector<FocusCandidate> RefreshFocus(bool all);
    void FocusOn(const FocusCandidate& c);
    void ReadFocusKeys();

    std::vector<Handle<Canvas>> canvases_;
    std::map<int, PointerState> pointers_;
    bool mouseWasHeld_ = false;
    uint64_t seenReleaseCount_ = 0;
    Handle<Component> focused_;
    Handle<Component> keysTakenBy_;
    // The control a pop-up covered, where the focus goes back to once it is reachable again.
    Handle<Component> returnTo_;
    Vector2 lastFocusCentre_{0};
    bool hadFocus_ = false;
    // Whether the player put the focus where it is (a key, a pointer press); until then a
    // `focusFirst` control that shows up late (a widget pushed after the first frame) takes it.
    bool placedByPlayer_ = false;
    std::vector<uint64_t> firstSeen_;
    bool stickHeld_ = false;
    // The arrow held (key, d-pad or stick), for repeats while it stays down.
    Vector2 heldArrow_{0};
    double heldFor_ = 0, nextRepeat_ = 0;
};

}  // namespace engine
