// RhinocerosScriptEnable: wakes the RhinocerosScript on its animal while the player is near (see
// AnimalActivator).
#pragma once
#include "game/wildlife/animal_activator.h"

class RhinocerosScriptEnable final : public AnimalActivator {
    SAURHUNT_COMPONENT(RhinocerosScriptEnable)
public:
    RhinocerosScriptEnable();

protected:
    engine::Component* Behaviour() const override;
};
