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

    std::vector<Handle<Canvas>> canvases_;
    std::map<int, PointerState> pointers_;
    bool mouseWasHeld_ = false;
    uint64_t seenReleaseCount_ = 0;
};

}  // namespace engine
