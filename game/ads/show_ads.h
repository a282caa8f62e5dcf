// showAds: on a menu screen, an interstitial and a medium banner while the screen is active.
#pragma once
#include "platform/core/world.h"

class showAds : public engine::Component {
    SAURHUNT_COMPONENT(showAds)
public:
    void Start() override;
    void OnDisable() override;
};
