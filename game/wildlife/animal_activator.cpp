#include "game/wildlife/animal_activator.h"

#include "platform/animation/animator.h"

AnimalActivator::AnimalActivator(bool findPlayerByName, int& rotationCounter)
    : findPlayerByName_(findPlayerByName), rotationCounter_(&rotationCounter) {}

void AnimalActivator::Start() {
    anim_ = GetComponent<engine::Animator>();
    behaviour_ = Behaviour();
    thePlayer =
        findPlayerByName_ ? engine::GameObject::Find("Dilo") : engine::GameObject::FindWithTag("dino");
}

void AnimalActivator::Update() {
    engine::GameObject* player = thePlayer.Get();
    engine::Component* behaviour = behaviour_.Get();
    if (!player || !behaviour) return;
    const float d = glm::distance(transform()->position(), player->transform()->position());
    if (d >= kSleepDistance) {
        if (engine::Animator* anim = anim_.Get()) anim->SetBool("Run", false);
        // The counter is the whole class's: cleared when this animal falls asleep, not on
        // every frame it sleeps, or any far animal would undo the turn of a running one.
        if (behaviour->enabled()) *rotationCounter_ = 0;
        behaviour->SetEnabled(false);
    } else if (d <= kWakeDistance) {
        behaviour->SetEnabled(true);
    }
    // A sleeper keeps still: nothing in play reads its bones, and they are posed again the
    // moment it wakes. Windowed and headless runs stay alike (a replay gives the same world).
    if (engine::Animator* anim = anim_.Get()) anim->SetPosingPaused(!behaviour->enabled());
}
