// Fades and locks a whole UI subtree at once.
//
// Every enabled CanvasGroup on an active object applies to that object and everything below
// it; nested groups multiply their alpha and AND their flags (a group with
// ignoreParentGroups starts afresh). `interactable` off makes the buttons, toggles, sliders
// and touch controls below refuse input; `blocksRaycasts` off lets the pointer pass through
// the subtree as if it were not there.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace engine {

class CanvasGroup final : public Component {
    SAURHUNT_COMPONENT(CanvasGroup)
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Kept within 0..1.
    void SetAlpha(float value);

private:
    float alpha_ = 1;
};

// What the canvas groups above (and on) an object add up to.
struct CanvasGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // The outermost group that turned a flag off, for messages ("not interactable: ...").
    const CanvasGroup* interactableOffBy = nullptr;
    const CanvasGroup* raycastsOffBy = nullptr;
};
CanvasGroupState CanvasGroupsOver(const GameObject& object);
// One step down the tree: the state below `object` given the state above it.
CanvasGroupState ApplyCanvasGroups(const CanvasGroupState& above, const GameObject& object);

}  // namespace engine
