// LionScriptEnable: wakes the LionScript on its animal while the player is near (see AnimalActivator).
#pragma once
#include "game/wildlife/animal_activator.h"

class LionScriptEnable final : public AnimalActivator {
    SAURHUNT_COMPONENT(LionScriptEnable)
public:
    LionScriptEnable();

protected:
    engine::Component* Behaviour() const override;
};
