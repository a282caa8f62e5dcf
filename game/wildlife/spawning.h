// Helpers shared by the two spawners (InstAnimals, EnemyDinoPlaces).
#pragma once
#include <string>

#include "game/wildlife/required_list.h"
#include "platform/core/world.h"

namespace spawning {

// Throws a DataError naming `field` when the list is empty or names an object that is gone.
void RequirePoints(const engine::Component& owner, const std::string& field,
                   const RequiredList<engine::Handle<engine::GameObject>>& list);

// A live copy of `original` at the point's position, with the point's local rotation.
engine::GameObject* SpawnAt(const engine::GameObject& original, const engine::Transform& point);

}  // namespace spawning
