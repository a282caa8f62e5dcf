// AnimalBehaviour: the one behaviour behind the six prey classes (ElephantScript,
// HippopotamusScript, LionScript, RhinocerosScript, ZebraScript and the generic EnemyScript).
// Each of those is a thin class that hands this one its row of AnimalTraits and its own two
// class-wide values, `run` and `rotationCounter`, which every enabled animal of that class
// reads and writes.
//
// An animal stands idle until it sees the player (three look-out rays from `Cube`) or is
// touched by it; then the first animal of its class to move turns to the player's facing,
// and all of them run straight ahead until one of them is 25 units or more from the player.
// A set "Dead" flag on the animal's own animator freezes it in place. The player's side of
// the hunt (targeting by the tag "enemy", the kill, eating) lives with the dinosaurs.
//
// At creation the animal checks its data: an animator whose controller has the bools it
// needs (its running flag, entry 0 of `BoolName`; "Dead"; and "Run", which its activator
// clears). A prey without them stops the load with a DataError naming the file and object.
#pragma once
#include <string>
#include <vector>

#include "game/wildlife/animal_traits.h"
#include "game/wildlife/required_list.h"
#include "platform/animation/animator.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"

// The last look-out ray's hit, held by handles so it never points at a destroyed object.
struct AnimalRayHit {
    engine::Handle<engine::GameObject> gameObject;
    engine::Vector3 point{0};
    float distance = 0;
};

class AnimalBehaviour : public engine::Component {
public:
    engine::Handle<engine::GameObject> Player;    // the player dinosaur
    engine::Handle<engine::GameObject> Cube;      // eye point: origin and axes of the look-out
    engine::Handle<engine::GameObject> LookCube;  // where a turning zone turns the animal
    float speed = 6;                              // running speed, units per second
    AnimalRayHit hitPoint;                        // the last look-out ray that hit
    RequiredList<std::string> BoolName;           // animation flags; entry 0 is the running flag
    engine::Handle<engine::Animator> myAnim;
    engine::Handle<engine::BoxCollider> col;  // hippopotamus and rhinoceros only

    // The look-out: rays from `Cube` along its forward, left and right axes.
    void RaycastCheck();
    // Makes `col` a trigger (bound from outside the code).
    void coil();
    // Throws a DataError naming the file and object when the animal's data cannot work
    // (run at creation; spawners run it on their templates before copying them).
    void CheckData() const;

    const AnimalTraits& traits() const { return traits_; }
    bool& RunFlag() { return *run_; }
    int& TurnCounter() { return *rotationCounter_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static constexpr float kLookoutRange = 40;
    // The layer of prey bodies (named "Prey"): the dinosaur's target rays look only there
    // before they look at anything else.
    static constexpr int kPreyLayer = 8;
    static constexpr float kLoseDistance = 25;

protected:
    AnimalBehaviour(const AnimalTraits& traits, bool& run, int& rotationCounter);

    // Fills a prey class's reflection table with the fields its kind has, in declared order.
    template <class T>
    static void ReflectAnimal(engine::TypeBuilder<T>& t, const AnimalTraits& traits);

private:
    void StartRunIfFirst();
    void SetRunningFlag(bool on);
    bool Dead() const;
    // Which look-out rays from `origin` along `directions` can reach the player's collider it
    // looks for, one bit per ray (all of them when that collider is not known).
    int RaysThatMaySeePlayer(const engine::Vector3& origin, const engine::Vector3* directions, int count);

    // The player's colliders named as the look-out looks for, found for `lookoutOf_`.
    std::vector<engine::Handle<engine::Collider>> lookoutTargets_;
    engine::GameObject* lookoutOf_ = nullptr;
    uint64_t lookoutVersion_ = ~0ull;

    const AnimalTraits& traits_;
    bool* run_;
    int* rotationCounter_;
};

namespace animal_detail {
engine::Json EncodeRayHit(const AnimalRayHit& hit);
template <class T, class V>
void Field(engine::TypeBuilder<T>& t, const std::string& name, V AnimalBehaviour::*member) {
    t.template Field<V>(name, static_cast<V T::*>(member));
}
}  // namespace animal_detail

template <class T>
void AnimalBehaviour::ReflectAnimal(engine::TypeBuilder<T>& t, const AnimalTraits& k) {
    using namespace animal_detail;
    using A = AnimalBehaviour;
    Field(t, "Player", &A::Player);
    Field(t, "Cube", &A::Cube);
    if (k.turnsInZones) Field(t, "LookCube", &A::LookCube);
    Field(t, "speed", &A::speed);
    t.Computed("hitPoint", [](const T& c) { return EncodeRayHit(c.hitPoint); });
    Field(t, "BoolName", &A::BoolName);
    t.template Property<engine::Handle<engine::Animator>>("myAnim", [](const T& c) { return c.myAnim; });
    if (k.hasCol) {
        Field(t, "col", &A::col);
        t.Method("coil", static_cast<void (T::*)()>(&A::coil));
    }
    t.Method("RaycastCheck", static_cast<void (T::*)()>(&A::RaycastCheck));
    t.Static("rotationCounter", &T::rotationCounter);
    t.Static("run", &T::run);
}
