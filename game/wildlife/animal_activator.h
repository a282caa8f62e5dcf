// AnimalActivator: the one implementation behind the six activators (ElephantScriptEnable
// ... EnemyScriptEnable). An activator sits on an animal next to its kind's behaviour and
// keeps that behaviour asleep while the player is far: on within 25 units, off from 26 on
// (the animal's "Run" flag cleared every frame, the kind's turn counter when it falls
// asleep), and left as it is in between. A sleeper's bones are not posed.
#pragma once
#include "platform/animation/animator.h"
#include "platform/core/world.h"

class AnimalActivator : public engine::Component {
public:
    engine::Handle<engine::GameObject> thePlayer;

    void Start() override;
    void Update() override;

    static constexpr float kWakeDistance = 25;
    static constexpr float kSleepDistance = 26;

protected:
    // `findPlayerByName`: the generic kind looks for the object named "Dilo", the others
    // for the one tagged "dino". `rotationCounter` is the kind's class-wide turn counter.
    AnimalActivator(bool findPlayerByName, int& rotationCounter);
    // The behaviour component this activator manages, on its own object.
    virtual engine::Component* Behaviour() const = 0;

    template <class T>
    static void ReflectActivator(engine::TypeBuilder<T>& t) {
        t.template Field<engine::Handle<engine::GameObject>>(
            "thePlayer", static_cast<engine::Handle<engine::GameObject> T::*>(&AnimalActivator::thePlayer));
    }

private:
    engine::Handle<engine::Animator> anim_;
    engine::Handle<engine::Component> behaviour_;
    bool findPlayerByName_;
    int* rotationCounter_;
};
