// FollowController: a plainer follow camera with its own defaults, a target set in the
// scene and no view change. After animation each frame it swings behind the target with
// damped turn and height and looks at the target's origin.
#pragma once
#include "platform/core/world.h"

class FollowController : public engine::Component {
    SAURHUNT_COMPONENT(FollowController)
public:
    engine::Handle<engine::Transform> target;  // the followed object (set in the scene)
    float distance = 4;                        // horizontal distance behind the target
    float height = 1.5f;                       // camera height above the target
    float rotationDamping = 0.7f;              // speed factor of the turn follow
    float heightDamping = 2.5f;                // speed factor of the height follow

    void Start() override;
    void LateUpdate() override;
};
