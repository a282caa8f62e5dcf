// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// A RectTransform sits next to the object's Transform. The anchors are fractions of the
// parent's rectangle (anchorMin = anchorMax pins a point, different values stretch); the
// pivot is a fraction of the element's own rectangle; anchoredPosition moves the pivot away
// from the anchors' reference point and sizeDelta is what the element is larger than the
// anchors' span. The Transform's localScale scales the element (and its children) about its
// pivot; the Transform's position and rotation play no part in UI layout.
//
// Canvas space: origin at the canvas's lower-left corner, +y up, in reference units (the
// canvas maps them to pixels). Screen space: pixels, origin at the lower-left, +y up, the
// same as the pointer position.
#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace engine {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // Edges count as inside on the lower-left, outside on the upper-right, so two touching
    // rectangles never both contain a point.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};
// {"x", "y", "width", "height"} for the dump.
nlohmann::json RectToJson(const Rect& r);

class RectTransform final : public Component {
    SAURHUNT_COMPONENT(RectTransform)
public:
    bool IsPassive() const override { return true; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    // Put in place by code each frame (a marker that follows something in the world): the
    // layout that makes room for text neither moves it nor moves anything else for it.
    bool placedByCode = false;

    // Room the layout makes for text larger than the element was drawn for (text_fit.h):
    // added to the size, added to the position, and a shrink about the pivot for a panel
    // that would not fit its parent otherwise. Worked out afresh each frame from the fields
    // above, never saved; zero growth and no shrink while every text fits.
    struct Fit {
        Vector2 grow{0};
        Vector2 shift{0};
        float shrink = 1;
        // A button's caption drawn smaller than the text size asks, so that it stays inside
        // its button rather than overflow it (its own text only, not its rectangle).
        float textShrink = 1;
        bool operator==(const Fit&) const = default;
    };
    Fit fit;

    // The element's rectangle in its own units, relative to its pivot (x = -pivot.x * width).
    Rect rect() const;
    // In the canvas's units, through the parent chain (scales included).
    Rect canvasRect() const;
    // In screen pixels.
    Rect screenRect() const;
    // The root canvas this element is laid out on, or none.
    Canvas* canvas() const;

    // Helpers for code that builds UI: the rectangle spanned by the anchors plus offsets.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsets(const Vector2& newOffsetMin, const Vector2& newOffsetMax);
    // Anchors stretched over the whole parent, no offsets.
    void Stretch();

    // A screen point in this element's own units (relative to its pivot, before its scale).
    Vector2 ScreenToLocal(const Vector2& screenPoint) const;
};

// The geometry of one element inside a given parent frame; shared by layout, the event
// system and the renderer's list so they always agree.
struct UIFrame {
    Vector2 origin{0};  // canvas-space position of the element's pivot (its local 0,0)
    Vector2 scale{1};   // canvas units per local unit
    Rect local;         // the element's rect() in local units
    Rect CanvasRect() const;
    Vector2 ToLocal(const Vector2& canvasPoint) const;
};
// The component of exactly class T (a final class) on an object: a type-table compare, much
// cheaper than GetComponent's casts on the hit test's path.
template <class T>
T* FindExact(const GameObject& object);

// The frame of `object` inside its parent's frame (objects without a RectTransform fill the
// parent, scaled by their Transform's localScale).
UIFrame ChildFrame(const UIFrame& parent, const GameObject& object);

template <class T>
T* FindExact(const GameObject& object) {
    static_assert(std::is_final_v<T>);
    const TypeInfo* type = &T::StaticType();
    for (const auto& c : object.Components())
        if (&c->Type() == type && !c->IsDestroyPending()) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine
