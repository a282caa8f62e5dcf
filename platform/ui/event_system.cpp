/*
 * Turns the mouse, touches, keys and gamepad into presses, drags, clicks and focus moves on UI
 * controls. PollInput lays out the texts, ends presses after a focus loss, feeds the mouse and
 * then the touches through PointerDown, PointerMove, PointerUp and CancelPointer, and reads the
 * focus keys last. The handler found at the press is kept in the pointer's state and hears the
 * drags and the release wherever the pointer goes. Keyboard focus lives in focused_, with
 * returnTo_ remembering a covered control and placedByPlayer_ guarding the player's choice.
 * RefreshFocus brings these up to date against the controls now in reach before a move or a submit
 * uses them.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigation.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui_tree.h"

namespace engine {

namespace {
// The component on `object` that takes the pointer: an enabled graphic with raycastTarget,
// or an enabled touch-control area.
Component* RaycastTargetOn(const GameObject& object) {
    const TypeInfo& graphicType = Graphic::StaticType();
    // The first match in component order wins. A graphic with raycastTarget off does not end the
    // search, so a touch area on the same object can still take the pointer.
    for (const auto& c : object.Components()) {
        if (c->IsPassive() || c->IsDestroyPending() || !c->enabled()) continue;
        if (c->Type().IsA(graphicType)) {
            if (static_cast<const Graphic*>(c.get())->raycastTarget) return c.get();
        } else if (const auto* h = dynamic_cast<const PointerHandler*>(c.get())) {
            if (h->IsRaycastArea()) return c.get();
        }
    }
    return nullptr;
}

// The nearest enabled handler at or above `object`, up to the canvas object.
void FindHandler(UIRaycastHit& hit, const GameObject& canvasObject) {
    // Climbing from the object hit lets a label inside a button find the button. The canvas object
    // is itself searched before the climb stops; if nothing matches, the handler stays unset and
    // the hit merely blocks.
    for (const Transform* t = hit.object->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->Components()) {
            if (c->IsDestroyPending() || !c->enabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
                hit.handler = h;
                hit.handlerComponent = c.get();
                return;
            }
        }
        if (t->gameObject() == &canvasObject) return;
    }
}

// Visits the ray-cast targets containing the point, topmost first, until `fn` returns true.
template <class Fn>
void ForEachHit(const std::vector<Canvas*>& bottomFirst, const Vector2& screenPoint, Fn&& fn) {
    for (auto it = bottomFirst.rbegin(); it != bottomFirst.rend(); ++it) {
        const Canvas& canvas = **it;
        float k = canvas.scaleFactor();
        // Frames are in canvas units, so the pixel point is divided by the scale: (960, 540) at a
        // scale of 1.5 becomes (640, 360). This differs per canvas, hence inside the loop.
        Vector2 canvasPoint = screenPoint / k;
        bool stop = ui_tree::WalkTopDown(canvas, [&](const ui_tree::Node& n) {
            // Returning false here carries the walk on to what lies beneath, so a subtree with
            // blocksRaycasts off lets the point through.
            if (!n.groups.blocksRaycasts || !n.frame.CanvasRect().Contains(canvasPoint)) return false;
            Component* target = RaycastTargetOn(*n.object);
            if (!target) return false;
            UIRaycastHit hit;
            hit.target = target;
            hit.object = n.object;
            FindHandler(hit, *canvas.gameObject());
            return fn(hit);
        });
        if (stop) return;
    }
}
}  // namespace

void EventSystem::AddCanvas(Canvas* canvas) {
    for (const auto& h : canvases_)
        if (h.Get() == canvas) return;
    canvases_.emplace_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    // Entries whose canvas no longer exists are swept out along the way.
    std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return h.Get() == canvas || !h; });
}

std::vector<Canvas*> EventSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    // Being listed is not enough: a canvas may have been disabled or moved under another since
    // AddCanvas, so its state is checked again at each call.
    for (const auto& h : canvases_)
        if (Canvas* c = h.Get(); c && !c->IsDestroyPending() && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    // Equal sorting orders keep scene order (creation order), later on top.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // The ID breaks ties so that the order is fully determined; std::sort alone does not keep
        // equal elements in place.
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

UIRaycastHit EventSystem::Raycast(const Vector2& screenPoint) const {
    UIRaycastHit found;
    ForEachHit(CanvasesInDrawOrder(), screenPoint, [&](const UIRaycastHit& hit) {
        found = hit;
        return true;
    });
    return found;
}

std::vector<UIRaycastHit> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<UIRaycastHit> all;
    ForEachHit(CanvasesInDrawOrder(), screenPoint, [&](const UIRaycastHit& hit) {
        all.push_back(hit);
        // Never stopping the walk collects the targets underneath too, topmost first.
        return false;
    });
    return all;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    Vector2 at;
    if (pointerId == PointerEventData::kMouse) {
        // The mouse is read live from the input system, while a finger is tested at the position
        // last stored for it. A finger with no entry is over nothing.
        at = Input::System().Pointer();
    } else {
        auto it = pointers_.find(pointerId);
        if (it == pointers_.end()) return false;
        at = it->second.position;
    }
    return static_cast<bool>(Raycast(at));
}

PointerHandler* EventSystem::LiveHandler(const PointerState& p) {
    // Null means the press can no longer be served: its component is gone, being destroyed,
    // disabled or inactive, or nothing was pressed. Callers go on to cancel or drop the press.
    Component* c = p.pressed.Get();
    if (!c || c->IsDestroyPending() || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

PointerEventData EventSystem::EventFor(int pointerId, const PointerState& p, const Vector2& delta) const {
    PointerEventData e;
    e.pointerId = pointerId;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.delta = delta;
    // A fresh hit test compares handlers, not the graphics hit, so sliding from a button's label
    // to its background still counts as over the button.
    e.overPressTarget = p.pressed && Raycast(p.position).handlerComponent == p.pressed.Get();
    return e;
}

void EventSystem::PointerDown(int pointerId, const Vector2& position) {
    PointerState& p = pointers_[pointerId];
    // A second down without an up between is taken as a move, so the handler pressed first keeps
    // the press and gets no second OnPointerDown.
    if (p.down) {
        PointerMove(pointerId, position);
        return;
    }
    p = PointerState{};
    p.down = true;
    p.position = p.pressPosition = position;
    UIRaycastHit hit = Raycast(position);
    if (!hit.handler) return;  // pressed on nothing, or on a graphic that only blocks
    p.pressed = hit.handlerComponent;
    // Focus moves before OnPointerDown runs, so a focus change made by the handler is the one that
    // stands.
    if (auto* s = dynamic_cast<Selectable*>(hit.handlerComponent); s && s->navigable) SetFocus(s);
    PointerEventData e = EventFor(pointerId, p, Vector2(0));
    hit.handler->OnPointerDown(e);
}

void EventSystem::PointerMove(int pointerId, const Vector2& position) {
    auto it = pointers_.find(pointerId);
    // The first sight of a pointer only stores where it is; there is no earlier position to take a
    // delta from.
    if (it == pointers_.end()) {
        pointers_[pointerId].position = position;
        return;
    }
    PointerState& p = it->second;
    Vector2 delta = position - p.position;
    p.position = position;
    // The position is tracked even with nothing pressed. A pressed pointer held still also gets
    // here each frame, so OnDrag can arrive with a zero delta.
    if (!p.down || !p.pressed) return;
    PointerHandler* h = LiveHandler(p);
    if (!h) {
        // The pressed element went away or was switched off: the press ends without a click.
        CancelPointer(pointerId);
        return;
    }
    PointerEventData e = EventFor(pointerId, p, delta);
    h->OnDrag(e);
}

void EventSystem::PointerUp(int pointerId, const Vector2& position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) return;
    if (!LiveHandler(it->second)) {
        // Released on an element that was switched off meanwhile: it hears of a cancel.
        it->second.position = position;
        CancelPointer(pointerId);
        return;
    }
    // The state is copied and reset before any handler runs. A handler that cancels pointers or
    // asks PressedBy then finds this one already up, and cannot end the same press twice.
    PointerState p = it->second;
    Vector2 delta = position - p.position;
    p.position = position;
    it->second = PointerState{};
    it->second.position = position;
    PointerHandler* h = LiveHandler(p);
    // The hit test is made at the release point here and repeated after OnPointerUp, so a handler
    // that moves away or gets covered in OnPointerUp receives no click.
    PointerEventData e = EventFor(pointerId, p, delta);
    h->OnPointerUp(e);
    // The handler may have switched itself off in OnPointerUp; a click needs it still live.
    if (e.overPressTarget && LiveHandler(p) == h && Raycast(position).handlerComponent == p.pressed.Get())
        h->OnPointerClick(e);
}

void EventSystem::CancelPointer(int pointerId) {
    auto it = pointers_.find(pointerId);
    // Cancelling a pointer that is not down does nothing, so callers need not check first.
    if (it == pointers_.end() || !it->second.down) return;
    PointerState p = it->second;
    it->second = PointerState{};
    it->second.position = p.position;
    PointerHandler* h = LiveHandler(p);
    // A component that was disabled or deactivated still hears that its press ended.
    if (!h) {
        Component* c = p.pressed.Get();
        h = c && !c->IsDestroyPending() ? dynamic_cast<PointerHandler*>(c) : nullptr;
    }
    if (!h) return;
    PointerEventData e = EventFor(pointerId, p, Vector2(0));
    e.canceled = true;
    // EventFor may have found the pointer still over its target; a cancelled press must not look
    // like one that could click.
    e.overPressTarget = false;
    h->OnPointerUp(e);
}

void EventSystem::CancelAll() {
    // The ids are gathered first because CancelPointer calls handlers, which may change pointers_
    // while it would be iterated.
    std::vector<int> ids;
    for (const auto& [id, p] : pointers_)
        if (p.down) ids.push_back(id);
    for (int id : ids) CancelPointer(id);
}

Component* EventSystem::PressedBy(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Null covers both a pointer that is up and one pressed where no handler was found.
    return it == pointers_.end() || !it->second.down ? nullptr : it->second.pressed.Get();
}

namespace {
// Mouse button 0 as the player and scripts hold it; the on-screen controls' own layer is
// left out so a touch button holding the mouse button cannot press the UI under it.
bool PointerButtonHeld(const InputSystem& in) {
    return in.MouseButton(0, InputSource::Device) || in.MouseButton(0, InputSource::Script) ||
           in.MouseButton(0, InputSource::Gamepad);
}
}  // namespace

void EventSystem::PollInput() {
    // The hit test sees the rectangles that will be drawn.
    text_fit::LayOut(CanvasesInDrawOrder());
    InputSystem& in = Input::System();
    if (in.releaseCount() != seenReleaseCount_) {
        // Focus loss: every press ends, and nothing is clicked by the release.
        seenReleaseCount_ = in.releaseCount();
        CancelAll();
        // Taking the button's present state keeps one still held from counting as a new press: it
        // only moves the pointer until it is let go and pressed again.
        mouseWasHeld_ = PointerButtonHeld(in);
    }

    Vector2 mouse = in.Pointer();
    bool held = PointerButtonHeld(in);
    // A press and release within one frame still counts as a click.
    bool wentDown = in.MouseButtonDown(0) && !mouseWasHeld_;
    // The cases compare this frame with the last: newly pressed, still held, just let go, or
    // hovering. A press that is over within the frame runs down and up together and leaves
    // mouseWasHeld_ false for the next.
    if ((held || wentDown) && !mouseWasHeld_) {
        PointerDown(PointerEventData::kMouse, mouse);
        if (!held) PointerUp(PointerEventData::kMouse, mouse);
    } else if (held) {
        PointerMove(PointerEventData::kMouse, mouse);
    } else if (mouseWasHeld_) {
        PointerUp(PointerEventData::kMouse, mouse);
    } else {
        PointerMove(PointerEventData::kMouse, mouse);
    }
    mouseWasHeld_ = held;

    std::vector<int> seen;
    // The list is copied because the handlers called in the loop could change the input system's
    // touches.
    for (const Touch& t : std::vector<Touch>(in.Touches())) {
        seen.push_back(t.fingerId);
        auto pit = pointers_.find(t.fingerId);
        bool known = pit != pointers_.end() && pit->second.down;
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger not yet known to be down is pressed where it is first seen, so a missed
                // Began does not lose the touch.
                if (known)
                    PointerMove(t.fingerId, t.position);
                else
                    PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                // A tap that begins and ends between two frames may show only its end; pressing
                // first makes it a full click.
                if (!known) PointerDown(t.fingerId, t.position);
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                CancelPointer(t.fingerId);
                break;
        }
    }
    // Fingers that vanished without an end (a backend that lost them) are let go.
    std::vector<int> lost;
    // Negative ids are passed over, as the touch list says nothing about them. Collecting before
    // cancelling keeps the loop clear of changes made by handlers.
    for (const auto& [id, p] : pointers_)
        if (id >= 0 && p.down && std::find(seen.begin(), seen.end(), id) == seen.end()) lost.push_back(id);
    for (int id : lost) CancelPointer(id);

    // This comes after the pointers, so a control pressed this frame already holds the focus when
    // the keys are read.
    ReadFocusKeys();
}

Selectable* EventSystem::Focused() const {
    // focused_ may still name a control that was switched off; callers see null for it, while
    // RefreshFocus later picks a replacement.
    Component* c = focused_.Get();
    return c && !c->IsDestroyPending() && c->isActiveAndEnabled() ? dynamic_cast<Selectable*>(c) : nullptr;
}

void EventSystem::SetFocus(Selectable* control) {
    focused_ = control;
    // An explicit choice drops the covered control waiting for the focus, and placedByPlayer_
    // keeps a focusFirst control that turns up later from taking it over.
    returnTo_ = nullptr;
    placedByPlayer_ = true;
}

void EventSystem::FocusOn(const FocusCandidate& c) {
    focused_ = c.control;
    // The centre is remembered so that, should this control vanish, the focus can go to the one
    // nearest to where it was. placedByPlayer_ is left to the caller.
    lastFocusCentre_ = c.screenRect.center();
    hadFocus_ = true;
}

std::vector<FocusCandidate> EventSystem::RefreshFocus(bool all) {
    const Component* focused = focused_.Get();
    const Component* coveredOne = returnTo_.Get();
    // With `all` off, just the controls that could settle the focus are gathered: focusFirst ones,
    // the focused one and the covered one. If those do not settle it, the method calls itself with
    // `all` on.
    std::vector<FocusCandidate> reachable =
        all ? ReachableControls(*this, true) : ReachableControls(*this, true, [&](const Selectable& s) {
            return s.focusFirst || static_cast<const Component*>(&s) == focused ||
                   static_cast<const Component*>(&s) == coveredOne;
        });
    std::vector<uint64_t> firsts;
    int lateFirst = -1;
    for (size_t i = 0; i < reachable.size(); ++i) {
        if (!reachable[i].control->focusFirst) continue;
        uint64_t id = reachable[i].control->GetInstanceID();
        firsts.push_back(id);
        // A late first is a focusFirst control absent from the previous refresh, such as one on a
        // panel that appears after the focus was set. firstSeen_ is replaced at each refresh, so a
        // control counts as late just once while it stays in reach.
        if (lateFirst < 0 && std::find(firstSeen_.begin(), firstSeen_.end(), id) == firstSeen_.end())
            lateFirst = static_cast<int>(i);
    }
    firstSeen_ = std::move(firsts);

    // The control a pop-up covered is back in reach (the pop-up closed, or is on its way out).
    if (int back = IndexOf(reachable, dynamic_cast<Selectable*>(returnTo_.Get())); back >= 0) {
        // This is tested before the current focus, so the covered control wins even while the
        // pop-up's own button is still reachable.
        FocusOn(reachable[static_cast<size_t>(back)]);
        returnTo_ = nullptr;
        placedByPlayer_ = true;
        return reachable;
    }
    Component* current = focused_.Get();
    if (int i = IndexOf(reachable, dynamic_cast<Selectable*>(current)); i >= 0) {
        // The late first takes over only from a focus that was placed automatically. Otherwise the
        // same control is focused again, which updates its stored centre if it moved.
        if (lateFirst >= 0 && !placedByPlayer_) i = lateFirst;
        FocusCandidate c = reachable[static_cast<size_t>(i)];
        FocusOn(c);
        return reachable;
    }
    // Choosing another control needs them all.
    if (!all) return RefreshFocus(true);
    // The focused control is gone, hidden or covered (or nothing held the focus yet). A
    // covered one has a pop-up over it, and the focus comes back to it when that closes.
    if (current && !current->IsDestroyPending() && current->isActiveAndEnabled()) returnTo_ = current;
    // The next focus is an automatic pick, so a late focusFirst control may still replace it. With
    // nothing in reach the focus stays empty.
    focused_ = nullptr;
    placedByPlayer_ = false;
    if (reachable.empty()) return reachable;
    // The order of choice is a focusFirst control, then the one nearest the last focus, then the
    // first in reading order. The last is looked up again by pointer because its index belongs to
    // the sorted list.
    int pick = -1;
    for (size_t i = 0; i < reachable.size() && pick < 0; ++i)
        if (reachable[i].control->focusFirst) pick = static_cast<int>(i);
    if (pick < 0 && hadFocus_) pick = NearestTo(reachable, lastFocusCentre_);
    if (pick < 0) {
        Selectable* first = InReadingOrder(reachable).front().control;
        pick = IndexOf(reachable, first);
    }
    FocusOn(reachable[static_cast<size_t>(pick)]);
    return reachable;
}

bool EventSystem::MoveFocus(const Vector2& direction) {
    std::vector<FocusCandidate> reachable = RefreshFocus(true);
    // The full refresh comes first so that the start is a control in reach. With none, or with
    // nothing in that direction, the result is false and the focus stays put.
    int from = IndexOf(reachable, Focused());
    if (from < 0) return false;
    int to = NearestInDirection(reachable, reachable[static_cast<size_t>(from)].screenRect, direction,
                                reachable[static_cast<size_t>(from)].control);
    if (to < 0) return false;
    FocusOn(reachable[static_cast<size_t>(to)]);
    placedByPlayer_ = true;
    return true;
}

bool EventSystem::StepFocus(bool backwards) {
    std::vector<FocusCandidate> ordered = InReadingOrder(RefreshFocus(true));
    int at = IndexOf(ordered, Focused());
    if (at < 0 || ordered.size() < 2) return false;
    int n = static_cast<int>(ordered.size());
    // Adding n - 1 steps back without going negative: with four controls, back from index 0 gives
    // (0 + 3) % 4 = 3, and forward from 3 gives 0.
    FocusOn(ordered[static_cast<size_t>((at + (backwards ? n - 1 : 1)) % n)]);
    placedByPlayer_ = true;
    return true;
}

bool EventSystem::SubmitFocus() {
    // Refreshing first keeps a key from submitting a control that a pop-up has just covered.
    RefreshFocus(false);
    Selectable* s = Focused();
    if (!s) return false;
    s->OnSubmit();
    return true;
}

bool EventSystem::PressBack() {
    std::vector<FocusCandidate> reachable = ReachableControls(*this, false);
    // The list is searched from its end and the first back button met is submitted; the focus
    // plays no part and is not moved.
    for (auto it = reachable.rbegin(); it != reachable.rend(); ++it) {
        auto* button = dynamic_cast<Button*>(it->control);
        if (!button || !button->backButton) continue;
        button->OnSubmit();
        return true;
    }
    return false;
}

namespace {
bool AnyDown(const InputSystem& in, std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (in.KeyDown(k)) return true;
    return false;
}

bool AnyHeld(const InputSystem& in, std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (in.Key(k)) return true;
    return false;
}

// The left stick as a focus step: it counts once as it passes half tilt, and again only
// after it came back near the middle.
constexpr float kStickPush = 0.5f;
constexpr float kStickRest = 0.3f;
// A held arrow repeats after this long, then this often (seconds of real time).
constexpr double kRepeatDelay = 0.4;
constexpr double kRepeatEvery = 0.08;
}  // namespace

bool EventSystem::Arrow(const Vector2& direction) {
    RefreshFocus(false);
    // The focused control has first say: a true result means it used the arrow itself, as a slider
    // might, and the focus stays.
    if (Selectable* s = Focused(); s && s->OnMoveKey(direction)) return true;
    return MoveFocus(direction);
}

bool EventSystem::KeysTaken() const {
    const Component* by = keysTakenBy_.Get();
    // The claim lapses by itself when the component holding it is disabled, deactivated or gone,
    // so the keys cannot stay locked.
    return by && by->isActiveAndEnabled();
}

void EventSystem::ReadFocusKeys() {
    bool navigable = false;
    // One canvas with navigation on is enough to read the keys; without any, the focus is dropped.
    for (const Canvas* c : CanvasesInDrawOrder()) navigable = navigable || c->navigation;
    if (!navigable) {
        focused_ = nullptr;
        return;
    }
    if (KeysTaken()) {
        // A held arrow starts its repeat afresh once the keys are back.
        heldArrow_ = Vector2(0);
        // The focus is kept valid even while another component has the keys, so it is right when
        // they return.
        RefreshFocus(false);
        return;
    }
    InputSystem& in = Input::System();
    // Only the gamepad's share of the axes is read, as arrow keys are handled by key code below
    // and would otherwise step twice.
    Vector2 stick(in.Axis("Horizontal", InputSource::Gamepad), in.Axis("Vertical", InputSource::Gamepad));
    Vector2 stickStep(0);
    if (std::max(std::abs(stick.x), std::abs(stick.y)) < kStickRest) {
        stickHeld_ = false;
    } else if (!stickHeld_ && std::max(std::abs(stick.x), std::abs(stick.y)) >= kStickPush) {
        stickHeld_ = true;
        // The stronger axis decides and a tie goes sideways: (0.6, -0.8) steps down, (0.6, 0.6)
        // steps right.
        stickStep = std::abs(stick.x) >= std::abs(stick.y) ? Vector2(stick.x > 0 ? 1.0f : -1.0f, 0)
                                                           : Vector2(0, stick.y > 0 ? 1.0f : -1.0f);
    }

    // A held arrow (or stick) repeats its step, so a slider or a long list can be run through.
    Vector2 held(0);
    // The stick must stay past kStickPush to count as held. At 0.4 it no longer repeats, yet it
    // cannot step anew until it has dropped below kStickRest. Sideways wins over up and down, and
    // of two opposite arrows the one tested later wins.
    if (AnyHeld(in, {KeyCode::LeftArrow, KeyCode::PadLeft}) || (stickHeld_ && stick.x <= -kStickPush))
        held.x = -1;
    if (AnyHeld(in, {KeyCode::RightArrow, KeyCode::PadRight}) || (stickHeld_ && stick.x >= kStickPush))
        held.x = 1;
    if (held.x == 0 &&
        (AnyHeld(in, {KeyCode::UpArrow, KeyCode::PadUp}) || (stickHeld_ && stick.y >= kStickPush)))
        held.y = 1;
    if (held.x == 0 &&
        (AnyHeld(in, {KeyCode::DownArrow, KeyCode::PadDown}) || (stickHeld_ && stick.y <= -kStickPush)))
        held.y = -1;
    bool repeat = false;
    // Any change of direction restarts the wait. The first step comes from the key or stick
    // itself, not from here.
    if (held != heldArrow_) {
        heldArrow_ = held;
        heldFor_ = 0;
        nextRepeat_ = kRepeatDelay;
    } else if (held != Vector2(0)) {
        heldFor_ += Time::unscaledDeltaTime;
        if (heldFor_ >= nextRepeat_) {
            repeat = true;
            // Adding to the old threshold keeps the pace steady: repeats fall due at 0.40, 0.48
            // and 0.56 seconds. At most one is made per frame, so after a long frame the rest
            // follow in later ones.
            nextRepeat_ += kRepeatEvery;
        }
    }
    // Repeats of keys and stick share the stick's step, so the chain below handles them alike.
    if (repeat) stickStep = held;

    // One action is taken per frame, in this order, so a submit or back pressed together with an
    // arrow wins. The last branch refreshes the focus when no key asks for anything.
    if (AnyDown(in, {KeyCode::Return, KeyCode::Space, KeyCode::PadSouth})) {
        SubmitFocus();
    } else if (AnyDown(in, {KeyCode::Escape, KeyCode::PadEast})) {
        PressBack();
    } else if (in.KeyDown(KeyCode::Tab)) {
        StepFocus(in.Key(KeyCode::LeftShift) || in.Key(KeyCode::RightShift));
    } else if (AnyDown(in, {KeyCode::LeftArrow, KeyCode::PadLeft}) || stickStep.x < 0) {
        Arrow(Vector2(-1, 0));
    } else if (AnyDown(in, {KeyCode::RightArrow, KeyCode::PadRight}) || stickStep.x > 0) {
        Arrow(Vector2(1, 0));
    } else if (AnyDown(in, {KeyCode::UpArrow, KeyCode::PadUp}) || stickStep.y > 0) {
        Arrow(Vector2(0, 1));
    } else if (AnyDown(in, {KeyCode::DownArrow, KeyCode::PadDown}) || stickStep.y < 0) {
        Arrow(Vector2(0, -1));
    } else {
        RefreshFocus(false);
    }
}

void EventSystem::Dump(Json& out) const {
    Json pointers = Json::array();
    for (const auto& [id, p] : pointers_) {
        // Released pointers keep an entry for their position, so they are skipped here. A null
        // "pressed" means the press found no handler or its component is gone.
        if (!p.down) continue;
        Component* c = p.pressed.Get();
        pointers.push_back({{"id", id},
                            {"position", Codec<Vector2>::Encode(p.position)},
                            {"pressed", c ? Json(PathOf(c->gameObject())) : Json(nullptr)}});
    }
    Json canvases = Json::array();
    for (const Canvas* c : CanvasesInDrawOrder()) canvases.push_back(PathOf(c->gameObject()));
    const Selectable* focus = Focused();
    out["ui"] = {{"screen", {Screen::width, Screen::height}},
                 {"pointers", pointers},
                 {"canvases", canvases},
                 {"focus", focus ? Json(PathOf(focus->gameObject())) : Json(nullptr)}};
}

}  // namespace engine
