/*
 * Lays out UI rectangles by turning anchors, pivot, position and size into frames, and converts
 * between an element's local units, canvas units and screen pixels. A frame holds the pivot's
 * place on the canvas, the accumulated scale, and a rectangle measured from that pivot. Each query
 * climbs the parents to a root canvas, or to the screen when there is none, and builds the frames
 * on the way back down. Nothing is cached here, so results follow the current fields, at a cost
 * that grows with depth.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace engine {

nlohmann::json RectToJson(const Rect& r) {
    return {{"x", Codec<float>::Encode(r.x)},
            {"y", Codec<float>::Encode(r.y)},
            {"width", Codec<float>::Encode(r.width)},
            {"height", Codec<float>::Encode(r.height)}};
}

Rect UIFrame::CanvasRect() const {
    Vector2 a = origin + scale * local.min();
    Vector2 b = origin + scale * local.max();
    // A negative scale swaps the corners, so they are sorted again to keep width and height from
    // going negative.
    Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 UIFrame::ToLocal(const Vector2& canvasPoint) const {
    Vector2 d = canvasPoint - origin;
    // An axis scaled to zero has no inverse; it reads as 0, the pivot, instead of dividing by
    // zero.
    return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
}

UIFrame ChildFrame(const UIFrame& parent, const GameObject& object) {
    Vector3 s = object.transform()->localScale();
    // These defaults make an object without a RectTransform fill its parent, pivot in the middle;
    // its transform adds only scale.
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, offset{0, 0}, sizeDelta{0, 0};
    if (const auto* rt = FindExact<RectTransform>(object)) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        offset = rt->anchoredPosition;
        // The fit adjustments apply only to these local copies, so the authored fields stay
        // unchanged.
        sizeDelta = rt->sizeDelta + rt->fit.grow;
        offset += rt->fit.shift;
        s *= rt->fit.shrink;
    }
    const Rect& p = parent.local;
    Vector2 lo = p.min() + anchorMin * p.size();
    Vector2 hi = p.min() + anchorMax * p.size();
    Vector2 size = (hi - lo) + sizeDelta;
    // With a parent of 800x600 from (0, 0), both anchors at 0.5 and no offset, the pivot lands at
    // (400, 300) and the size is sizeDelta alone.
    Vector2 pivotAt = lo + (hi - lo) * pivot + offset;
    UIFrame f;
    f.origin = parent.origin + parent.scale * pivotAt;
    f.scale = parent.scale * Vector2(s.x, s.y);
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return f;
}

namespace {
// Elements outside any canvas are laid out on the screen itself, one unit per pixel.
UIFrame ScreenFrame() {
    UIFrame f;
    f.local = {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    return f;
}

UIFrame FrameOf(const GameObject& object) {
    // A canvas that is not a root falls through and is laid out like an ordinary child.
    if (const Canvas* c = FindExact<Canvas>(object); c && c->isRootCanvas()) return c->RootFrame();
    const Transform* parent = object.transform()->parent();
    return ChildFrame(parent ? FrameOf(*parent->gameObject()) : ScreenFrame(), object);
}

float ScaleFactorOf(const RectTransform& rt) {
    const Canvas* c = rt.canvas();
    return c ? c->scaleFactor() : 1.0f;
}
}  // namespace

Rect RectTransform::rect() const {
    return FrameOf(*gameObject()).local;
}

Rect RectTransform::canvasRect() const {
    return FrameOf(*gameObject()).CanvasRect();
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    float k = ScaleFactorOf(*this);
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk goes on past the first match, so the outermost canvas wins.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = FindExact<Canvas>(*t->gameObject())) found = c;
    return found;
}

// Both offsets depend only on the pivot, the position and the size delta: the anchors' span
// cancels out.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - pivot * sizeDelta;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + (Vector2(1) - pivot) * sizeDelta;
}

void RectTransform::SetOffsets(const Vector2& newOffsetMin, const Vector2& newOffsetMax) {
    // The offsets fix both edges relative to the anchors; size and position follow from them.
    sizeDelta = newOffsetMax - newOffsetMin;
    // Needs the new sizeDelta: offsets 10 and -10 with pivot 0.5 give size -20 and position 0.
    anchoredPosition = newOffsetMin + pivot * sizeDelta;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Vector2 RectTransform::ScreenToLocal(const Vector2& screenPoint) const {
    float k = ScaleFactorOf(*this);
    // Undoes the scale factor that screenRect multiplies in, since frames are in canvas units.
    return FrameOf(*gameObject()).ToLocal(screenPoint / k);
}

SAURHUNT_REFLECT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("placedByCode", &RectTransform::placedByCode);
    t.Computed("rect", [](const RectTransform& r) { return RectToJson(r.rect()); });
    t.Computed("screenRect", [](const RectTransform& r) { return RectToJson(r.screenRect()); });
}

}  // namespace engine
