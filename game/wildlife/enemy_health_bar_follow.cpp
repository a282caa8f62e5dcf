/*
 * Projects a point above the target onto the screen in LateUpdate, then moves the bar there or
 * hides the canvas. A missing canvas, target, bar or camera leaves everything as it was for that
 * frame.
 */
#include "game/wildlife/enemy_health_bar_follow.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

SAURHUNT_REFLECT(EnemyHealthBarFollow) {
    t.Field("target", &EnemyHealthBarFollow::target);
    t.Field("bar", &EnemyHealthBarFollow::bar);
    t.Field("offset", &EnemyHealthBarFollow::offset);
}

void EnemyHealthBarFollow::LateUpdate() {
    auto* canvas = GetComponent<engine::Canvas>();
    engine::Transform* follow = target.Get();
    engine::RectTransform* rect = bar.Get();
    engine::Camera* camera = MainCamera();
    if (!canvas || !follow || !rect || !camera) return;
    const engine::Vector3 p = camera->WorldToScreenPoint(follow->position() + offset);
    // A point behind the camera can still yield x and y within the screen, so the depth in z must
    // be positive as well.
    const bool onScreen = p.z > 0 && p.x >= 0 && p.y >= 0 &&
                          p.x <= static_cast<float>(engine::Screen::width) &&
                          p.y <= static_cast<float>(engine::Screen::height);
    // The canvas is drawn in the render phase, after this: hiding it here costs no frame.
    canvas->SetEnabled(onScreen);
    if (!onScreen) return;
    const float scale = canvas->scaleFactor();
    // Screen pixels become canvas units: x = 960 at scale 2 gives 480. A scale of 0 or less counts
    // as 1, which avoids dividing by zero.
    rect->anchoredPosition = engine::Vector2(p.x, p.y) / (scale > 0 ? scale : 1.0f);
}

engine::Camera* EnemyHealthBarFollow::MainCamera() {
    engine::Camera* kept = camera_.Get();
    // The result can still be null when there is no main camera, so the caller tests it.
    if (!kept || !kept->isActiveAndEnabled()) camera_ = kept = engine::Camera::main();
    return kept;
}
