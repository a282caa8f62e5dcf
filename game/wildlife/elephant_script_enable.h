// ElephantScriptEnable: wakes the ElephantScript on its animal while the player is near (see
// AnimalActivator).
#pragma once
#include "game/wildlife/animal_activator.h"

class ElephantScriptEnable final : public AnimalActivator {
    SAURHUNT_COMPONENT(ElephantScriptEnable)
public:
    ElephantScriptEnable();

protected:
    engine::Component* Behaviour() const override;
};
