// Fixtures for the wildlife tests: prey and enemies built in code on a small controller, a
// player made of the colliders the animals recognise, and a flat ground.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/wildlife/animal_behaviour.h"
#include "game/wildlife/enemy_dino_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/physics/box_collider.h"
#include "tests/game/core/game_fixture.h"

namespace wildlifetest {

// A controller with one state and the given bool parameters.
std::shared_ptr<engine::AnimatorController> BoolController(const std::vector<std::string>& bools,
                                                           const std::string& file = "<test controller>");

struct TestPlayer {
    engine::GameObject* root = nullptr;  // tagged "dino", named "Dilo"
    engine::GameObject* body = nullptr;  // the capsule-like box "Diloa"
};

struct WildlifeWorld : gametest::GameWorld {
    WildlifeWorld();
    ~WildlifeWorld() override;

    // The player's root at `position` facing `yaw` degrees, with a box collider child
    // "Diloa" (for the named kinds' look-out) and its root named "Dilo" (for the generic).
    TestPlayer MakePlayer(const engine::Vector3& position, float yaw = 0);
    // A prey of class T at `position` facing `yaw`, its eye point 1 unit ahead at height 1,
    // a body box and (with `body`) a rigid body that gravity leaves alone.
    template <class T>
    T* MakeAnimal(const engine::Vector3& position, float yaw = 0, bool body = false);
    // An enemy of class T at `position` with `animNames`, its health bar and its container.
    template <class T>
    T* MakeEnemy(const engine::Vector3& position, const std::vector<std::string>& animNames);
    engine::GameObject* MakeWall(const engine::Vector3& position, const engine::Vector3& size,
                                 const std::string& name = "Tree");

private:
    engine::GameObject* AnimalObject(const engine::Vector3& position, float yaw, bool body);
    engine::GameObject* EnemyObject(const engine::Vector3& position,
                                    const std::vector<std::string>& animNames);
    void WireEnemy(EnemyDinoBehaviour& enemy, const std::vector<std::string>& animNames);
};

template <class T>
T* WildlifeWorld::MakeAnimal(const engine::Vector3& position, float yaw, bool body) {
    engine::GameObject* go = AnimalObject(position, yaw, body);
    T* animal = go->AddComponent<T>();
    animal->Cube = go->transform()->Find("Cube")->gameObject();
    animal->BoolName = {"Run"};
    animal->speed = 6;
    go->SetActive(true);
    return animal;
}

template <class T>
T* WildlifeWorld::MakeEnemy(const engine::Vector3& position, const std::vector<std::string>& animNames) {
    engine::GameObject* go = EnemyObject(position, animNames);
    T* enemy = go->AddComponent<T>();
    WireEnemy(*enemy, animNames);
    go->SetActive(true);
    return enemy;
}

}  // namespace wildlifetest
