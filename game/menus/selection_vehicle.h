// SelectionVehicle: a model on a selection screen that spins in place, 20 degrees a second
// about its own up axis, and is put back where it started each time it is shown again.
#pragma once
#include "platform/core/world.h"

class SelectionVehicle : public engine::Component {
    SAURHUNT_COMPONENT(SelectionVehicle)
public:
    engine::Vector3 initPosition{0, 0, 0};

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static constexpr float kDegreesPerSecond = 20.0f;
};
