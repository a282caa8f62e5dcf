// SmoothFollowCamera: the gameplay camera. When enabled it follows the dinosaur chosen for
// the run (GameManager.selectedGun, entry selectedGun - 1 of `dinos`); after animation each
// frame it swings behind the target with damped turn and height and looks at a point
// `heightOffset` above it. The view-change button turns the followed dinosaur a quarter turn
// and is re-armed a second of game time later.
#pragma once
#include <vector>

#include "platform/core/world.h"

class SmoothFollowCamera : public engine::Component {
    SAURHUNT_COMPONENT(SmoothFollowCamera)
public:
    engine::Handle<engine::Transform> target;  // the followed object
    float distance = 10;                       // horizontal distance behind the target
    float height = 5;                          // camera height above the target
    float heightDamping = 2;                   // speed factor of the height follow
    float rotationDamping = 3;                 // speed factor of the turn follow
    bool isReadyToChange = true;               // the view-change button is armed
    float heightOffset = 0;                    // the camera looks this far above the target's origin
    std::vector<engine::Handle<engine::GameObject>> dinos;  // the three dinosaurs in selectedGun order

    // View-change button.
    void ChangeCameraView();
    // Re-arms the view change (called by name a second after one).
    void ResetChanger();

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void ChooseTarget();
};
