// EnemyDinoBehaviour: the one implementation behind the three enemy dinosaur classes
// (EnemyDinoScript, EnemyDinoScript1, EnemyDinoScript2). Each is a thin class that hands
// this one its row of EnemyDinoTraits and its own two class-wide flags: `AttackNow` (the
// class may start an attack; re-armed by the class's state behaviour, and by an enemy of the
// class switched off at the end of its death) and `Attacking` (a player attack is pending;
// the next enemy of the class the player touches takes it).
//
// Each frame: the health check and death countdown, then by the distance d to the player:
// d <= 13 in reach (entry 0 of `AnimNames` cleared, one random attack flag raised when the
// class is armed); 13 < d < 25 closing in (bar shown, turned to the player, "Run" raised,
// 20 units per second ahead); farther, nothing (the third class closes in from any distance).
// At an empty bar the death flag (the last entry) is raised, and 3 s of game time later
// the enemy's object and its bar are switched off.
#pragma once
#include <string>
#include <vector>

#include "game/wildlife/enemy_dino_traits.h"
#include "game/wildlife/required_list.h"
#include "platform/animation/animator.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"

class EnemyDinoBehaviour : public engine::Component {
public:
    RequiredList<std::string> AnimNames;  // 0: cleared in reach; 1..n-2: attacks; n-1: death
    engine::Handle<engine::GameObject> Player;
    engine::Handle<engine::GameObject> EnemyHealthBarShow;  // the bar's container
    engine::Handle<engine::Animator> myAmin;
    engine::Handle<engine::Image> myHealthBar;  // fill amount = health
    float DeadCounter = 3;                      // seconds of death animation left
    bool thisIsDead = false;                    // the death countdown runs

    // The health check and death countdown (first in every frame step).
    void HealthBarCheck();
    // Throws a DataError naming the file and object when the enemy's data cannot work.
    void CheckData() const;
    // What a class's state behaviour does when its state is entered: the class is armed
    // again and the animator's "Attack1" to "Attack4" are cleared.
    static void Rearm(bool& attackNow, engine::Animator& animator);

    const EnemyDinoTraits& traits() const { return traits_; }
    bool& AttackNowFlag() { return *attackNow_; }
    bool& AttackingFlag() { return *attacking_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr float kReach = 13;
    static constexpr float kNoticeDistance = 25;
    static constexpr float kChaseSpeed = 20;
    // The slower-enemies assist's share of the chase speed.
    static constexpr float kSlowerChase = 0.6f;
    static constexpr float kDeathSeconds = 3;

protected:
    EnemyDinoBehaviour(const EnemyDinoTraits& traits, bool& attackNow, bool& attacking);

    template <class T>
    static void ReflectEnemy(engine::TypeBuilder<T>& t, const EnemyDinoTraits& traits);

private:
    float Health() const;
    void PickAttack();
    void CloseIn(const engine::Transform& player);

    const EnemyDinoTraits& traits_;
    bool noticed_ = false;  // within notice distance last frame (for the sound cues)
    bool* attackNow_;
    bool* attacking_;
};

namespace enemy_dino_detail {
template <class T, class V>
void Field(engine::TypeBuilder<T>& t, const std::string& name, V EnemyDinoBehaviour::*member) {
    t.template Field<V>(name, static_cast<V T::*>(member));
}
}  // namespace enemy_dino_detail

template <class T>
void EnemyDinoBehaviour::ReflectEnemy(engine::TypeBuilder<T>& t, const EnemyDinoTraits& k) {
    using enemy_dino_detail::Field;
    using E = EnemyDinoBehaviour;
    Field(t, "AnimNames", &E::AnimNames);
    Field(t, "Player", &E::Player);
    if (k.hasHealthBarShow) Field(t, "EnemyHealthBarShow", &E::EnemyHealthBarShow);
    t.template Property<engine::Handle<engine::Animator>>("myAmin", [](const T& c) { return c.myAmin; });
    Field(t, "myHealthBar", &E::myHealthBar);
    Field(t, k.deadCounterName, &E::DeadCounter);
    Field(t, k.isDeadName, &E::thisIsDead);
    t.Method("HealthBarCheck", static_cast<void (T::*)()>(&E::HealthBarCheck));
    t.Static("AttackNow", &T::AttackNow);
    t.Static("Attacking", &T::Attacking);
}
