// UITopBar: the menu's header with the stored score, coin balance and health, read each
// time it starts or is enabled (it does not follow later changes).
#pragma once
#include "platform/core/world.h"
#include "platform/ui/text.h"

class UITopBar : public engine::Component {
    SAURHUNT_COMPONENT(UITopBar)
public:
    engine::Handle<engine::Text> score;
    engine::Handle<engine::Text> coins;
    engine::Handle<engine::Text> Health;

    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }

private:
    void Refresh();
};
