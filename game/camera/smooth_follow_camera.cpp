/*
 * Picks the followed dinosaur from GameManager's selection, on enable and again at start, then
 * trails it each frame through FollowStep. A view change turns the target, not the camera: later
 * follow steps read the new yaw and swing round behind it. A flag, cleared by the change and set
 * again by a delayed call, holds off further presses meanwhile.
 */
#include "game/camera/smooth_follow_camera.h"

#include "game/camera/follow_step.h"
#include "game/core/game_manager.h"

using engine::Vector3;

SAURHUNT_REFLECT(SmoothFollowCamera) {
    t.Field("target", &SmoothFollowCamera::target);
    t.Field("distance", &SmoothFollowCamera::distance);
    t.Field("height", &SmoothFollowCamera::height);
    t.Field("heightDamping", &SmoothFollowCamera::heightDamping);
    t.Field("rotationDamping", &SmoothFollowCamera::rotationDamping);
    t.Field("isReadyToChange", &SmoothFollowCamera::isReadyToChange);
    t.Field("heightOffset", &SmoothFollowCamera::heightOffset);
    t.Field("dinos", &SmoothFollowCamera::dinos);
    t.Method("ChangeCameraView", &SmoothFollowCamera::ChangeCameraView);
    t.Method("ResetChanger", &SmoothFollowCamera::ResetChanger);
}

void SmoothFollowCamera::OnEnable() {
    ChooseTarget();
}

// A level started by a script picks its dinosaur on the first frame, after the scene has
// enabled the camera; choosing again at start follows that pick.
void SmoothFollowCamera::Start() {
    ChooseTarget();
}

void SmoothFollowCamera::ChooseTarget() {
    const GameManager* gm = GameManager::Instance().Get();
    if (!gm) return;
    // selectedGun counts from 1: 3 reads entry 2, while 0 gives -1 and is turned away below.
    const int entry = gm->selectedGun - 1;
    // Any other number keeps the target the scene gave.
    if (entry < 0 || entry > 2 || entry >= static_cast<int>(dinos.size())) return;
    if (engine::GameObject* dino = dinos[static_cast<size_t>(entry)].Get()) target = dino->transform();
}

void SmoothFollowCamera::LateUpdate() {
    const engine::Transform* t = target.Get();
    if (!t) return;
    const Vector3 at = t->position();
    const FollowPose pose =
        FollowStep::Next(transform()->eulerAngles().y, transform()->position().y, t->eulerAngles().y, at,
                         distance, height, rotationDamping, heightDamping, engine::Time::deltaTime);
    transform()->SetPosition(pose.position);
    transform()->LookAt(Vector3(at.x, at.y + heightOffset, at.z), Vector3(0, 1, 0));
    FollowStep::ShowFocus(*gameObject(), t, heightOffset);
}

void SmoothFollowCamera::ChangeCameraView() {
    if (!isReadyToChange) return;
    engine::Transform* t = target.Get();
    // Without a target the press is not used up; the button stays armed.
    if (!t) return;
    // Local pitch and roll are reset to 0 along with the quarter turn; a yaw of 30 becomes 120.
    t->SetLocalEulerAngles(Vector3(0, t->localEulerAngles().y + 90, 0));
    isReadyToChange = false;
    // The string has to match the name registered for ResetChanger above, as only that call
    // re-arms the button here.
    Invoke("ResetChanger", 1);
}

void SmoothFollowCamera::ResetChanger() {
    isReadyToChange = true;
}
