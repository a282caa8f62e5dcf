// A value between minValue and maxValue shown by a fill and a handle, and set by dragging.
//
// The value is kept within the range (and whole when wholeNumbers) on every write; changing
// the range later keeps reads within it too. The slider lays out fillRect (its anchors span
// from the start to the value) and handleRect (its anchors sit at the value).
#pragma once
#include "platform/core/event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace engine {

class Slider final : public Selectable {
    SAURHUNT_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // How far one arrow press moves it; 0: a tenth of the range (1 for a whole-number range
    // of ten or less).
    float keyStep = 0;
    // Called with the new value (float) on every change.
    Event onValueChanged;

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    // A slider has no press of its own: submitting the focus on it leaves the value alone.
    void OnSubmit() override {}
    // The arrows along its direction step it (the others move the focus on).
    bool OnMoveKey(const Vector2& direction) override;
    float KeyStep() const;
    void Awake() override;
    void LateUpdate() override;

private:
    float Clamped(float v) const;
    void SetFromPointer(const Vector2& screenPoint);
    void UpdateVisuals();
    float value_ = 0;
    bool awake_ = false;
};

}  // namespace engine
