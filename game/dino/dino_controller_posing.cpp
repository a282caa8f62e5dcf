// DinoController, posing: the per-frame posing inputs, and the bending of spine, neck,
// head, jaw, arms and tail on top of the freshly animated pose after animation.
#include "game/dino/dino_controller.h"

using engine::Transform;

void DinoController::PosingInputs(const AnimView& view) {
    if (species_.lookControl) reset = DinoRules::LookReset(species_, view);
    DinoPose pose = PoseValues();
    DinoRules::PoseInputs(species_, pose, input_, view, reset);
    SetPoseValues(pose);
}

void DinoController::LateUpdate() {
    engine::Animator* animator = anim.Get();
    if (!animator || !animator->enabled()) return;
    const AnimView view = AnimView::Of(*animator);
    DinoPose pose = PoseValues();
    DinoRules::LimitPose(species_, pose, DinoRules::Running(species_, view));
    // The limits stay written back, so a value cut this frame stays cut.
    SetPoseValues(pose);
    for (const DinoBend& bend : DinoRules::Bends(species_, pose))
        if (Transform* bone = Bone(bend.bone).Get())
            bone->SetLocalRotation(bone->localRotation() * bend.rotation);
}

DinoPose DinoController::PoseValues() const {
    return {turn, pitch, pitch2, open, balance, temp};
}

void DinoController::SetPoseValues(const DinoPose& pose) {
    turn = pose.turn;
    pitch = pose.pitch;
    pitch2 = pose.pitch2;
    open = pose.open;
    balance = pose.balance;
    temp = pose.temp;
}
