// DinoSelection: the dinosaur-selection turntable.
//
// For now only its class-wide signal; the turntable itself comes with the menus.
#pragma once
#include "platform/core/world.h"

class DinoSelection : public engine::Component {
    SAURHUNT_COMPONENT(DinoSelection)
public:
    // The chosen skin; dilo_cs applies entry skinCounter of its skins at start.
    static inline int skinCounter = 0;
};
