// EnemyHealthBarFollow: keeps an enemy's health bar over its head on screen.
//
// Sits on the enemy's own screen canvas; each frame after the cameras have moved it places
// `bar` (anchored at the canvas's lower left) at the screen point of `target` raised by
// `offset`, and hides the canvas while that point is behind the main camera or off screen.
#pragma once
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

class EnemyHealthBarFollow final : public engine::Component {
    SAURHUNT_COMPONENT(EnemyHealthBarFollow)
public:
    engine::Handle<engine::Transform> target;
    engine::Handle<engine::RectTransform> bar;
    engine::Vector3 offset{0, 4, 0};  // world units above the target

    void LateUpdate() override;

private:
    // Found again only when the one kept is gone or switched off: the lookup walks the scene.
    engine::Camera* MainCamera();
    engine::Handle<engine::Camera> camera_;
};
