#include "game/wildlife/animal_activator.h"

#include "platform/animation/animator.h"

AnimalActivator::AnimalActivator(bool findPlayerByName, int& rotationCounter)
    : findPlayerByName_(findPlayerByName), rotationCounter_(&rotationCounter) {}

void AnimalActivator::Start() {
    thePlayer =
        findPlayerByName_ ? engine::GameObject::Find("Dilo") : engine::GameObject::FindWithTag("dino");
}

void AnimalActivator::Update() {
    engine::GameObject* player = thePlayer.Get();
    engine::Component* behaviour = Behaviour();
    if (!player || !behaviour) return;
    const float d = glm::distance(transform()->position(), player->transform()->position());
    if (d >= kSleepDistance) {
        if (auto* anim = GetComponent<engine::Animator>()) anim->SetBool("Run", false);
        behaviour->SetEnabled(false);
        *rotationCounter_ = 0;
    } else if (d <= kWakeDistance) {
        behaviour->SetEnabled(true);
    }
}
