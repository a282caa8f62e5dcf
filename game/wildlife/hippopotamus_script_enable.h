// HippopotamusScriptEnable: wakes the HippopotamusScript on its animal while the player is near (see
// AnimalActivator).
#pragma once
#include "game/wildlife/animal_activator.h"

class HippopotamusScriptEnable final : public AnimalActivator {
    SAURHUNT_COMPONENT(HippopotamusScriptEnable)
public:
    HippopotamusScriptEnable();

protected:
    engine::Component* Behaviour() const override;
};
