// Where the keyboard and gamepad focus can go: the controls a player could press on the
// canvases with `navigation` on, and how a direction or Tab picks the next one.
//
// A control is reachable when its object is active, it is enabled and interactable (its own
// flag and its canvas groups), its rectangle is on screen, and the hit test at the middle of
// that rectangle lands on it: a control under a lock overlay, a loading cover or a pop-up's
// backdrop is covered and cannot be reached or pressed.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class EventSystem;
class Selectable;

struct FocusCandidate {
    Selectable* control = nullptr;
    Rect screenRect;  // pixels, origin lower-left, cut to the screen
};

// Every reachable control, bottom of the draw order first. `navigableOnly` leaves out the
// controls with `navigable` off; `only`, when given, limits the (costly) cover test to the
// controls it accepts, and the rest are left out.
std::vector<FocusCandidate> ReachableControls(const EventSystem& events, bool navigableOnly,
                                              const std::function<bool(const Selectable&)>& only = {});

// Reading order: rows from the top of the screen down, each row left to right. Two controls
// share a row when their middles are closer in height than half the smaller one.
std::vector<FocusCandidate> InReadingOrder(std::vector<FocusCandidate> candidates);

// The candidate nearest to `from` in `direction` (a unit axis, +y up), or -1 when nothing
// lies that way. A control lies that way when the sideways gap between the two rectangles
// is at most half the distance along the direction; the distance counts once and the gap
// four times, so a control in line wins over a closer one off to the side.
int NearestInDirection(const std::vector<FocusCandidate>& candidates, const Rect& from,
                       const Vector2& direction, const Selectable* skip);

// The candidate whose middle is nearest to `point`, or -1 when there is none.
int NearestTo(const std::vector<FocusCandidate>& candidates, const Vector2& point);

int IndexOf(const std::vector<FocusCandidate>& candidates, const Selectable* control);

}  // namespace engine
