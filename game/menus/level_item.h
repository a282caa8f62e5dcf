// LevelItem: one tile of the menu scene's level panel. Its level is its object's name
// ("1" .. "10"); its second child is the lock icon, shown while the level is not yet open.
#pragma once
#include "platform/core/world.h"

class LevelItem : public engine::Component {
    SAURHUNT_COMPONENT(LevelItem)
public:
    // 0 when the object's name is not a level number (logged at creation).
    int level = 0;

    void Awake() override;
    void OnEnable() override;

    static constexpr int kLevels = 10;
};
