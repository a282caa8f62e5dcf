/*
 * Folds the canvas groups on an object and its ancestors into one state. ApplyCanvasGroups does a
 * single step, so a walk down the tree can carry the state along, while CanvasGroupsOver repeats
 * that step from the root for one object.
 */
#include "platform/ui/canvas_group.h"

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    // NaN becomes 0, so it cannot spread through the multiplied alphas of the subtree.
    alpha_ = std::isnan(value) ? 0.0f : Math::Clamp01(value);
}

CanvasGroupState ApplyCanvasGroups(const CanvasGroupState& above, const GameObject& object) {
    CanvasGroupState s = above;
    const TypeInfo* groupType = &CanvasGroup::StaticType();
    for (const auto& c : object.Components()) {
        if (&c->Type() != groupType) continue;
        const auto* g = static_cast<const CanvasGroup*>(c.get());
        if (!g->enabled() || g->IsDestroyPending()) continue;
        // The reset comes before this group's own values are applied: under an alpha of 0.5, such
        // a group at 0.8 gives 0.8, not 0.4.
        if (g->ignoreParentGroups) s = CanvasGroupState{};
        s.alpha *= g->alpha();
        // The flag is tested first so that a deeper group does not replace the one already
        // recorded.
        if (!g->interactable && s.interactable) {
            s.interactable = false;
            s.interactableOffBy = g;
        }
        if (!g->blocksRaycasts && s.blocksRaycasts) {
            s.blocksRaycasts = false;
            s.raycastsOffBy = g;
        }
    }
    return s;
}

CanvasGroupState CanvasGroupsOver(const GameObject& object) {
    std::vector<const GameObject*> chain;
    // The chain is gathered from the object upwards and applied in reverse, because
    // ignoreParentGroups discards whatever was applied before it.
    for (const Transform* t = object.transform(); t; t = t->parent()) chain.push_back(t->gameObject());
    CanvasGroupState s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = ApplyCanvasGroups(s, **it);
    return s;
}

SAURHUNT_REFLECT(CanvasGroup) {
    t.Property<float>(
        "alpha", [](const CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, const float& v) { g.SetAlpha(v); });
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
