/*
 * Clicks an object from a script by sending a press and a release at its centre through the event
 * system. ScriptClick first tests what could stop a player's click, starting with the object
 * itself and moving on to its canvas, its place on the screen and whatever covers it. The first
 * test to fail writes its reason to whyNot and returns false, so a refused click sends no pointer
 * events at all.
 */
#include "platform/ui/script_click.h"

#include <cmath>
#include <sstream>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"

namespace engine {

namespace {
std::string Point(const Vector2& p) {
    std::ostringstream s;
    s << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
    return s.str();
}

// Looks at this object alone and takes the first live handler in component order. Parents are not
// searched, so naming a button's label finds nothing even though a real press there would reach
// the button.
Component* ClickHandlerOn(const GameObject& target) {
    for (const auto& c : target.Components())
        if (!c->IsDestroyPending() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

// The highest object at or above `target` that is switched off.
const GameObject* OutermostInactive(const GameObject& target) {
    // The walk runs to the root and keeps the last match, so the message names the topmost object
    // that has to be switched on.
    const GameObject* found = nullptr;
    for (const Transform* t = target.transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) found = t->gameObject();
    return found;
}

// Returns the nearest disabled canvas, nested ones included, while the canvas check in ScriptClick
// looks only for the root one.
const Canvas* DisabledCanvasOver(const GameObject& target) {
    for (const Transform* t = target.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && !c->enabled()) return c;
    return nullptr;
}
}  // namespace

bool ScriptClick(GameObject& target, std::string& whyNot) {
    const std::string path = target.Path();
    Component* handler = ClickHandlerOn(target);
    if (!handler) {
        whyNot = path + " has nothing to click (no Button, Toggle, Slider or touch control)";
        return false;
    }
    if (const GameObject* off = OutermostInactive(target)) {
        whyNot = off == &target ? path + " is inactive"
                                : path + " is inactive (" + off->Path() + " is switched off)";
        return false;
    }
    if (!handler->enabled()) {
        whyNot = "the " + handler->Type().name + " on " + path + " is disabled";
        return false;
    }
    auto* rt = target.GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) {
        whyNot = path + " is not a UI element on a canvas";
        return false;
    }
    if (const Canvas* c = DisabledCanvasOver(target)) {
        whyNot = "the canvas " + c->gameObject()->Path() + " is disabled";
        return false;
    }
    Vector2 centre = rt->screenRect().center();
    // The right and top edges are outside: on a 1280 pixel wide screen a centre at x = 1279.5
    // passes and one at 1280 does not.
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(Screen::width) ||
        centre.y >= static_cast<float>(Screen::height)) {
        whyNot = path + " is off the screen (its centre is at " + Point(centre) + ")";
        return false;
    }

    EventSystem& es = EventSystem::Current();
    UIRaycastHit hit = es.Raycast(centre);
    // The object hit may be a child such as a label, so the test compares the handler that would
    // take the press.
    if (!hit || hit.handlerComponent != handler) {
        CanvasGroupState groups = CanvasGroupsOver(target);
        // A child of the target is not reported as a blocker; that case falls through to the
        // reasons below.
        if (hit && hit.object != &target && !hit.object->transform()->IsChildOf(target.transform())) {
            whyNot = path + " is blocked by " + hit.object->Path();
        } else if (!groups.blocksRaycasts) {
            whyNot = path + " takes no pointer: the canvas group on " +
                     groups.raycastsOffBy->gameObject()->Path() + " blocks no raycasts";
        } else {
            whyNot = path + " takes no pointer at its centre " + Point(centre) +
                     " (it needs a graphic with raycastTarget on)";
        }
        return false;
    }
    // Handlers that are not Selectables, such as the joystick, skip this test. When the control's
    // own flag is on, a canvas group must be the cause, so interactableOffBy is read only in that
    // branch.
    if (auto* s = dynamic_cast<Selectable*>(handler); s && !s->IsInteractable()) {
        CanvasGroupState groups = CanvasGroupsOver(target);
        whyNot = !s->interactable
                     ? path + " is not interactable"
                     : path + " is not interactable: the canvas group on " +
                           groups.interactableOffBy->gameObject()->Path() + " is not interactable";
        return false;
    }
    // Both events use the same point, so the release comes up over the pressed element and counts
    // as a click. The separate pointer id keeps them apart from the mouse and touches.
    es.PointerDown(PointerEventData::kScript, centre);
    es.PointerUp(PointerEventData::kScript, centre);
    return true;
}

}  // namespace engine
