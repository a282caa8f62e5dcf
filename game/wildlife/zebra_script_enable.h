// ZebraScriptEnable: wakes the ZebraScript on its animal while the player is near (see AnimalActivator).
#pragma once
#include "game/wildlife/animal_activator.h"

class ZebraScriptEnable final : public AnimalActivator {
    SAURHUNT_COMPONENT(ZebraScriptEnable)
public:
    ZebraScriptEnable();

protected:
    engine::Component* Behaviour() const override;
};
