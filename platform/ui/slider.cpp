/*
 * Turns pointer positions, arrow presses and writes from code into one value inside the range, and
 * that value into anchors for the fill and handle. Pointer and key input both end in SetValue,
 * which clamps, lays out the visuals and then notifies on a change. Reads clamp the stored value
 * again, so a range changed later needs no write, and LateUpdate lays the visuals out afresh.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

SAURHUNT_ENUM(engine::Slider::Direction, {"LeftToRight", engine::Slider::Direction::LeftToRight},
              {"RightToLeft", engine::Slider::Direction::RightToLeft},
              {"BottomToTop", engine::Slider::Direction::BottomToTop},
              {"TopToBottom", engine::Slider::Direction::TopToBottom})

namespace engine {

// The ends may be given in either order. NaN becomes the lower end first, since std::clamp would
// hand it back unchanged.
float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        // A range holding no whole number keeps the plain clamped value.
        float wholeLo = std::ceil(lo), wholeHi = std::floor(hi);
        // Rounding can leave the range: with 0.5 to 3.5, 3.5 rounds to 4 and comes back to 3.
        if (wholeLo <= wholeHi) v = std::clamp(std::round(v), wholeLo, wholeHi);
    }
    return v;
}

float Slider::value() const {
    return Clamped(value_);
}

void Slider::SetValue(float v) {
    // Read through the clamp, so setting the value a narrowed range already shows does not notify:
    // stored 8, maximum now 5, SetValue(5) stays quiet.
    float before = value();
    value_ = Clamped(v);
    UpdateVisuals();
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, a value of 4 gives -6 /
    // -10 = 0.6.
    if (maxValue == minValue) return 0;
    return Math::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Math::Lerp(minValue, maxValue, Math::Clamp01(t)));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    Selectable::OnDrag(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(const Vector2& screenPoint) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    Vector2 p = rt->ScreenToLocal(screenPoint);
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float span = horizontal ? r.width : r.height;
    if (span <= 0) return;
    // The rectangle starts at minus pivot times size. At width 200 and pivot 0.5, a point at 50
    // gives (50 + 100) / 200 = 0.75, or 0.25 from right to left.
    float t = horizontal ? (p.x - r.x) / span : (p.y - r.y) / span;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

// A whole-number range of 25 steps by round(2.5) = 3; a fractional range of 1 steps by 0.1.
float Slider::KeyStep() const {
    if (keyStep > 0) return keyStep;
    const float range = std::abs(maxValue - minValue);
    if (wholeNumbers && range <= 10) return 1;
    return wholeNumbers ? std::max(1.0f, std::round(range / 10)) : range / 10;
}

// An arrow along the slider counts as used even at the end of the range, so the focus stays.
bool Slider::OnMoveKey(const Vector2& d) {
    if (!IsInteractable()) return false;
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float along = horizontal ? d.x : d.y;
    if (along == 0) return false;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) along = -along;
    // Steps go the way the value grows on screen, whichever end is the minimum.
    const float sign = (along > 0) == (maxValue >= minValue) ? 1.0f : -1.0f;
    SetValue(value() + sign * KeyStep());
    return true;
}

// Both anchors are reset first, so a changed direction leaves nothing behind on the other axis.
// Reversed at t = 0.3, the fill spans 0.7 to 1 and the handle sits at 0.7.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reversed)
            fill->anchorMin[axis] = 1 - t;
        else
            fill->anchorMax[axis] = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        float at = reversed ? 1 - t : t;
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
    }
}

void Slider::Awake() {
    // From here on the reflected "value" setter notifies.
    awake_ = true;
    Selectable::Awake();
    UpdateVisuals();
}

// The range can be changed by code at any time; the fill and handle follow.
void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

SAURHUNT_REFLECT(Slider) {
    t.Base<Selectable>();
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("keyStep", &Slider::keyStep);
    t.Field("onValueChanged", &Slider::onValueChanged);
    // Loading a scene sets the value quietly; a script's `set` after start-up notifies.
    t.Property<float>(
        "value", [](const Slider& s) { return s.value(); },
        [](Slider& s, const float& v) { s.awake_ ? s.SetValue(v) : s.SetValueWithoutNotify(v); });
    t.Computed("normalizedValue", [](const Slider& s) { return Codec<float>::Encode(s.normalizedValue()); });
}

}  // namespace engine
