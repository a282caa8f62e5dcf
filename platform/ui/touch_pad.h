// An on-screen area for looking around: dragging in it feeds "Mouse X" / "Mouse Y" with the
// pointer's motion of each frame (pixels x sensitivity; 0 on a frame without motion) and
// holds a mouse button (1 by default) while dragged, through the on-screen input layer.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/ui/pointer_handler.h"

namespace engine {

class TouchPad final : public Component, public PointerHandler {
    SAURHUNT_COMPONENT(TouchPad)
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;
    // 0..2, or -1 for none.
    int mouseButton = 1;

    bool dragging() const { return dragging_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    bool IsRaycastArea() const override { return true; }

    void Awake() override;
    void OnDisable() override;

private:
    void Feed(const Vector2& delta);
    bool dragging_ = false;
};

}  // namespace engine
