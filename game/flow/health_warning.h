// HealthWarning: low health told by more than the bar's colour. While the health bar is
// below `threshold` it lays stripes over the bar's fill and shows a sign ("LOW HEALTH") in
// the bar's emptied part; both go when health is back above it. Nothing blinks: a flashing
// HUD is a hazard of its own. It only reads the bar.
#pragma once
#include "platform/core/world.h"
#include "platform/ui/image.h"

class HealthWarning : public engine::Component {
    SAURHUNT_COMPONENT(HealthWarning)
public:
    engine::Handle<engine::Image> bar;           // the health bar's fill, 0..1
    engine::Handle<engine::Image> stripes;       // striped copy of the fill, shown while low
    engine::Handle<engine::GameObject> lowSign;  // the words, in the emptied part
    float threshold = 0.25f;                     // below this the health is low

    void OnEnable() override;
    // After the dinosaur has set its health this frame.
    void LateUpdate() override;

private:
    void Show();
};
