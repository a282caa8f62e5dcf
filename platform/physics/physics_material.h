// Surface properties shared by colliders: friction and bounciness.
//
// Materials are data files, assets/physics/<Name>.json, loaded by path and shared by every
// collider that names them. Game code tells bodies apart by a material's `name` (e.g. the
// player's collider carries the material named "Player").
#pragma once
#include <memory>
#include <string>

#include "platform/core/reflect.h"

namespace engine {

struct PhysicsMaterial : Asset {
    // What game code compares; defaults to the file's name without ".json".
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    // 0 = no bounce, 1 = keeps all its speed.
    float bounciness = 0.0f;

    // Accepts "physics/Player.json", "physics/Player" or just "Player" (then looked up as
    // physics/Player.json). Throws DataError naming the file and field on a bad file.
    static std::shared_ptr<PhysicsMaterial> LoadAsset(const std::string& path);
};

}  // namespace engine
