// SettingButton: a settings toggle whose on and off states are the forward and reverse
// acting of one actor.
#pragma once
#include "game/ui/actor.h"

class SettingButton : public engine::Component {
    SAURHUNT_COMPONENT(SettingButton)
public:
    engine::Handle<Tandril::Actor::Actor> ToggleButtonActor;

    // Bound to the toggle's value change.
    void OnToggleSet(bool value);
};
