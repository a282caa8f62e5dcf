/*
 * Passes a toggle's new value to the actor as a forward or reverse run; without an actor the
 * change is ignored.
 */
#include "game/menus/setting_button.h"

SAURHUNT_REFLECT(SettingButton) {
    t.Field("ToggleButtonActor", &SettingButton::ToggleButtonActor);
    t.Method("OnToggleSet", &SettingButton::OnToggleSet);
}

void SettingButton::OnToggleSet(bool value) {
    Tandril::Actor::Actor* actor = ToggleButtonActor.Get();
    if (!actor) return;
    value ? actor->PerformActing() : actor->PerformReverseActing();
}
