/*
 * Collects the controls that can be pressed right now and picks one of them for a direction, a
 * point or Tab order. ReachableControls does the costly part, walking the canvases and asking the
 * event system for a hit test on each control that passes the cheaper checks. The other functions
 * work only on the list they are given and keep nothing between calls. The pickers return an index
 * into that list, so it goes stale once the list is rebuilt or sorted, and -1 must be checked
 * before indexing.
 */
#include "platform/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_tree.h"

namespace engine {

namespace {
// Cuts a rectangle to the screen, clamping at zero size. On an 800 wide screen, x 780 with width
// 50 leaves width 20, while x 900 gives 800 - 900 and so width 0, which the caller drops.
Rect OnScreen(const Rect& r) {
    float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
    float x1 = std::min(r.x + r.width, static_cast<float>(Screen::width));
    float y1 = std::min(r.y + r.height, static_cast<float>(Screen::height));
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// How far apart two spans are (0 when they overlap).
float Gap(float a0, float a1, float b0, float b1) {
    return std::max({0.0f, b0 - a1, a0 - b1});
}
}  // namespace

std::vector<FocusCandidate> ReachableControls(const EventSystem& events, bool navigableOnly,
                                              const std::function<bool(const Selectable&)>& only) {
    std::vector<FocusCandidate> out;
    for (const Canvas* canvas : events.CanvasesInDrawOrder()) {
        if (!canvas->navigation) continue;
        float k = canvas->scaleFactor();
        ui_tree::WalkBottomUp(*canvas, [&](const ui_tree::Node& n) {
            if (!n.groups.interactable || n.groups.alpha <= 0) return;
            for (const auto& c : n.object->Components()) {
                auto* s = dynamic_cast<Selectable*>(c.get());
                if (!s || !s->enabled() || s->IsDestroyPending() || !s->interactable) continue;
                if ((navigableOnly && !s->navigable) || (only && !only(*s))) continue;
                Rect r = OnScreen(ui_tree::ToScreen(n.frame.CanvasRect(), k));
                if (r.width <= 0 || r.height <= 0) continue;
                // The test point is the middle of the visible part, so a control half off screen
                // can still pass. Comparing the handler rather than the target lets a hit on a
                // label inside a button count for the button.
                if (events.Raycast(r.center()).handlerComponent != s) continue;
                out.push_back({s, r});
            }
        });
    }
    return out;
}

std::vector<FocusCandidate> InReadingOrder(std::vector<FocusCandidate> candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const FocusCandidate& a, const FocusCandidate& b) {
                         return a.screenRect.center().y > b.screenRect.center().y;
                     });
    std::vector<FocusCandidate> out;
    size_t rowStart = 0;
    // Runs one step past the end so that the last row is flushed too; an empty list just flushes
    // an empty row.
    for (size_t i = 0; i <= candidates.size(); ++i) {
        bool rowEnds = i == candidates.size();
        if (!rowEnds) {
            const Rect& first = candidates[rowStart].screenRect;
            const Rect& r = candidates[i].screenRect;
            // Measured from the row's first control, not the previous one, so a staircase does not
            // merge into one row. With heights of 40 and middles at 300, 285 and 270, the second
            // joins (15 < 20) and the third starts a new row (30 >= 20).
            rowEnds = first.center().y - r.center().y >= 0.5f * std::min(first.height, r.height);
        }
        if (!rowEnds) continue;
        std::stable_sort(candidates.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         candidates.begin() + static_cast<std::ptrdiff_t>(i),
                         [](const FocusCandidate& a, const FocusCandidate& b) {
                             return a.screenRect.center().x < b.screenRect.center().x;
                         });
        out.insert(out.end(), candidates.begin() + static_cast<std::ptrdiff_t>(rowStart),
                   candidates.begin() + static_cast<std::ptrdiff_t>(i));
        rowStart = i;
    }
    return out;
}

int NearestInDirection(const std::vector<FocusCandidate>& candidates, const Rect& from,
                       const Vector2& direction, const Selectable* skip) {
    Vector2 origin = from.center();
    bool horizontal = std::abs(direction.x) > std::abs(direction.y);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    float bestOffset = std::numeric_limits<float>::max();
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].control == skip) continue;
        const Rect& r = candidates[i].screenRect;
        Vector2 v = r.center() - origin;
        float along = v.x * direction.x + v.y * direction.y;
        // Drops controls behind the origin or level with it, less than a pixel ahead.
        if (along < 1.0f) continue;
        float gap = horizontal ? Gap(from.y, from.y + from.height, r.y, r.y + r.height)
                               : Gap(from.x, from.x + from.width, r.x, r.x + r.width);
        // Off to the side by more than half the way there is not "that way" at all.
        if (2.0f * gap > along) continue;
        // A control 200 ahead in line scores 200 and beats one 100 ahead with a gap of 40, which
        // scores 260.
        float score = along + 4.0f * gap;
        float offset = std::abs(horizontal ? v.y : v.x);
        // Equal scores go to the control more in line, then to the earlier one.
        if (score < bestScore - 0.5f || (score < bestScore + 0.5f && offset < bestOffset)) {
            best = static_cast<int>(i);
            // Keeps the lower score when a near tie wins on offset, so the bar cannot creep up:
            // after 100 and 100.4, a score of 100.8 is still compared with 100 and loses.
            bestScore = std::min(score, bestScore);
            bestOffset = offset;
        }
    }
    return best;
}

int NearestTo(const std::vector<FocusCandidate>& candidates, const Vector2& point) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < candidates.size(); ++i) {
        Vector2 v = candidates[i].screenRect.center() - point;
        float d = v.x * v.x + v.y * v.y;
        // Squared distances order the same way as real ones, and the strict test leaves ties with
        // the earlier candidate.
        if (d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

int IndexOf(const std::vector<FocusCandidate>& candidates, const Selectable* control) {
    for (size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].control == control) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
