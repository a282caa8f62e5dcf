// EnemyScriptEnable: wakes the EnemyScript on its animal while the player is near (see AnimalActivator).
#pragma once
#include "game/wildlife/animal_activator.h"

class EnemyScriptEnable final : public AnimalActivator {
    SAURHUNT_COMPONENT(EnemyScriptEnable)
public:
    EnemyScriptEnable();

protected:
    engine::Component* Behaviour() const override;
};
