// DinoController, locomotion: movement, upright recovery, the "State" and "Idle" choices,
// running and its sprint bar, jumping, the physics step, and the frame-driven pitch change.
#include <algorithm>
#include <cmath>

#include "game/core/game_settings.h"
#include "game/dino/dino_controller.h"
#include "game/dino/dino_controller_parts.h"
#include "game/flow/game_play_panel.h"
#include "platform/core/random.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"

using engine::Vector3;
using namespace dino_detail;

// --- steps of the frame ------------------------------------------------------------------

// With the run setting on toggle, a press of the run key switches running on and the next
// one off; the rules below then read the key as held while it is on. It also goes off when
// the sprint bar is empty, and when the dinosaur stops going forward after it went (a
// press while standing waits for the first step). Held, the key is read as it is.
void DinoController::RunKeyToggle() {
    if (GameSettings::Choice("run") != "toggle") {
        runKeyOn_ = runKeyMoved_ = false;
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::LeftShift)) {
        runKeyOn_ = !runKeyOn_;
        runKeyMoved_ = false;
    }
    const bool forward = input_.W || input_.V > 0;
    if (runKeyOn_ && Fill(mySprintBar, 1) < 0.01f) runKeyOn_ = false;
    if (runKeyOn_ && forward) runKeyMoved_ = true;
    if (runKeyOn_ && runKeyMoved_ && !forward) runKeyOn_ = false;
    input_.LeftShift = runKeyOn_;
}

void DinoController::Move() {
    transform()->Rotate(0, input_.H * input_.dt * 150.0f, 0);
    transform()->Translate(0, 0, input_.V * input_.dt * 20.0f);
    if (GameSettings::Flag("aimHelp")) AimHelp();
}

// The aim-help assist: while the player does not steer, the dinosaur turns toward its
// locked prey at up to kAimHelpTurn degrees a second (about the vertical only).
void DinoController::AimHelp() {
    const engine::GameObject* prey = Target.Get();
    if (!prey || std::abs(input_.H) > 0.1f) return;
    const Vector3 f = transform()->forward();
    const Vector3 d = prey->transform()->position() - transform()->position();
    if (d.x * d.x + d.z * d.z < 1e-6f || f.x * f.x + f.z * f.z < 1e-6f) return;
    // Left-handed and +y up: a positive turn about y takes +z toward +x.
    float toward = glm::degrees(std::atan2(d.x, d.z) - std::atan2(f.x, f.z));
    while (toward > 180) toward -= 360;
    while (toward < -180) toward += 360;
    const float most = kAimHelpTurn * input_.dt;
    transform()->Rotate(0, std::clamp(toward, -most, most), 0, engine::Space::World);
}

void DinoController::UprightRecovery() {
    const float roll = transform()->eulerAngles().z;
    if (roll > 80 && roll < 260) reSetCounter += input_.dt;
    // Spells on the side add up: the counter is not cleared when the dinosaur rights itself.
    if (reSetCounter >= 1) {
        transform()->SetRotation(engine::Math::Identity());
        reSetCounter = 0;
    }
}

void DinoController::StateAndJump(const AnimView& view) {
    if (DinoRules::JumpStarts(species_, input_, view, makePlayerJump)) {
        anim->SetBool("Onground", false);
        if (species_.jump == JumpKind::Button) makePlayerJump = false;
        return;
    }
    anim->SetInteger("State", DinoRules::ChooseState(species_, input_, makePlayerRun));
}

void DinoController::ChooseIdle() {
    const DinoRules::IdleChoice idle =
        DinoRules::ChooseIdle(species_, input_, makePlayerEat, Fill(myHealthBar, 1));
    anim->SetInteger("Idle", idle.value);
    if (idle.dead) GamePlayPanel::GameOver = true;
}

void DinoController::FrameCounterAndPitch(const AnimView& view) {
    const int frame = DinoRules::FrameNumber(view);
    animcount = static_cast<float>(frame);
    const FrameSound& fx = species_.frameSound;
    if (!view.Matches(fx.states, fx.match)) return;
    if (frame != fx.frame) {
        soundplayed = false;
    } else if (!soundplayed) {
        if (source) source->pitch = engine::Random::Range(fx.pitchMin, fx.pitchMax);
        soundplayed = true;
    }
}

// --- running and jumping -----------------------------------------------------------------

void DinoController::PlayerRun() {
    if (!Acting()) return;
    if (source) source->Play();
    if (runCounter != 0) {
        makePlayerRun = false;
        Show(RunButtonGreen, true);
        Show(RunButtonRed, false);
        runCounter = 0;
    } else {
        makePlayerRun = true;
        // The red face lies over the green one, which stays shown.
        Show(RunButtonGreen, true);
        Show(RunButtonRed, true);
        runCounter += 1;
    }
}

void DinoController::PlayerJump() {
    if (!Acting()) return;
    if (source) source->Play();
    makePlayerJump = true;
}

void DinoController::runPower() {
    const float dt = input_.dt;
    const bool showsBool = species_.runDisplay == RunDisplay::Bool && IsSelectedSpecies() && anim;
    bool refill = true;
    if (Fill(mySprintBar, 1) < 0.01f) {
        // An empty bar switches running off.
        runCounter = 0;
        Show(RunButtonGreen, true);
        Show(RunButtonRed, false);
        makePlayerRun = false;
    } else if (makePlayerRun) {
        refill = false;
        // Running with the joystick released neither drains nor refills.
        if (input_.V > 0) {
            SetFill(mySprintBar, Fill(mySprintBar, 1) - 0.05f * dt);
            if (showsBool) anim->SetBool("makePlayerRun", true);
        }
    }
    if (refill) {
        SetFill(mySprintBar, Fill(mySprintBar, 1) + 0.03f * dt);
        if (showsBool) anim->SetBool("makePlayerRun", false);
    }
}

// --- the physics step --------------------------------------------------------------------

void DinoController::FixedUpdate() {
    if (species_.setsGravity) {
        Scale = transform()->localScale().x;
        // A world-wide setting: it acts on every body and stays after the level ends.
        engine::Physics::SetGravity(Vector3(0, -40.0f * Scale, 0));
    }
    if (!anim) return;
    // The fixed steps run before the frame step, so they take their own snapshot.
    const PhysicsOutcome out = DinoRules::PhysicsStep(species_, DinoInput::Read(engine::Time::fixedDeltaTime),
                                                      AnimView::Of(*anim), CpiZero);
    if (out.turn != 0) {
        const Vector3 axis(0, out.turn < 0 ? -1.0f : 1.0f, 0);
        transform()->SetLocalRotation(transform()->localRotation() * engine::Math::AngleAxis(2.0f, axis));
    }
    balance += out.balance;
    if (out.clearOnground) anim->SetBool("Onground", false);
}

void DinoController::OnCollisionEnter(const engine::Collision& collision) {
    // The terrain is known by its object's name, not its tag.
    if (collision.gameObject && collision.gameObject->name == "Ground" && anim)
        anim->SetBool("Onground", true);
}
