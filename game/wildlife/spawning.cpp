/*
 * Checks a spawner's lists of scene objects and makes live copies of templates at chosen points.
 */
#include "game/wildlife/spawning.h"

#include "game/wildlife/creature_checks.h"

namespace spawning {

void RequirePoints(const engine::Component& owner, const std::string& field,
                   const RequiredList<engine::Handle<engine::GameObject>>& list) {
    creature_checks::Require(owner, !list.empty(), field, "needs at least one entry", list.origin);
    // Handles are resolved one by one so the error can name the exact entry, such as AnimalPos[2].
    for (size_t i = 0; i < list.size(); ++i)
        creature_checks::Require(owner, list[i].Get() != nullptr, field + "[" + std::to_string(i) + "]",
                                 "names no live object", list.origin);
}

engine::GameObject* SpawnAt(const engine::GameObject& original, const engine::Transform& point) {
    engine::GameObject* copy = engine::Instantiate(&original, point.position(), point.localRotation());
    // Templates may be kept switched off; what is spawned takes part in the level.
    if (copy && !copy->activeSelf()) copy->SetActive(true);
    // A null from Instantiate is passed on, so the caller has to allow for it.
    return copy;
}

}  // namespace spawning
