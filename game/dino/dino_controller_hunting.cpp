// DinoController, hunting and vitals: the target rays and the prey panel, the attack and
// its facing lock, eating, the second attack aimed at enemy dinosaurs, damage from them and
// regeneration.
//
// A prey can vanish at any moment (another part of the game may remove it), so every use of
// `Target` goes through its handle: a locked prey gone before the ordered attack is carried
// out voids the order, a lock on a vanished prey turns nowhere, and a killed prey gone
// before it is eaten returns the hunt to searching instead of leaving it stuck.
#include <algorithm>

#include "game/dino/dino_controller.h"
#include "game/dino/dino_controller_parts.h"
#include "game/dino/dino_hunt_rules.h"
#include "game/flow/game_play_panel.h"
#include "game/wildlife/animal_behaviour.h"
#include "game/wildlife/enemy_dino_script.h"
#include "game/wildlife/enemy_dino_script1.h"
#include "game/wildlife/enemy_dino_script2.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using R = DinoHuntRules;
using namespace dino_detail;

namespace {

// The prey's own animator: on the locked object, or on the body it belongs to.
engine::Animator* PreyAnimator(GameObject& prey) {
    if (auto* a = prey.GetComponent<engine::Animator>()) return a;
    return prey.GetComponentInParent<engine::Animator>();
}

}  // namespace

// --- prey finding ------------------------------------------------------------------------

void DinoController::TargetCheck() {
    if (isEnemykilled) {
        Show(EatButtonActive, true);
        Show(AttackButtonActive, false);
    }
    // Until the kill is eaten no ray can lock anything, so none is cast; otherwise only rays
    // that pass the box of some prey near the fan (one look through the broad phase on the
    // "Prey" layer) are cast, against everything, for whatever they meet first.
    std::vector<engine::ColliderBox> nearPrey;
    if (!isEnemykilled) {
        // The box round the nine segments themselves.
        engine::Bounds fan;
        bool any = false;
        for (const TargetRay& ray : R::TargetRays()) {
            const GameObject* marker = (ray.origin == RayOrigin::Cube ? Cube : Cube2).Get();
            if (!marker) continue;
            const Vector3 from = marker->transform()->position();
            const Vector3 to =
                from + glm::normalize(transform()->TransformDirection(ray.localDirection)) * R::kRayLength;
            if (!any) fan = engine::Bounds(from, Vector3(0));
            fan.Encapsulate(from);
            fan.Encapsulate(to);
            any = true;
        }
        if (any) nearPrey = engine::Physics::CollidersNear(fan, 1 << AnimalBehaviour::kPreyLayer);
    }
    for (const TargetRay& ray : R::TargetRays()) {
        if (nearPrey.empty()) break;
        const GameObject* marker = (ray.origin == RayOrigin::Cube ? Cube : Cube2).Get();
        if (!marker) continue;
        const Vector3 origin = marker->transform()->position();
        const Vector3 direction = transform()->TransformDirection(ray.localDirection);
        const Vector3 unit = glm::normalize(direction);
        if (std::none_of(nearPrey.begin(), nearPrey.end(), [&](const engine::ColliderBox& c) {
                return c.bounds.IntersectsSegment(origin, unit, R::kRayLength);
            }))
            continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, direction, hit, R::kRayLength)) continue;
        hitInfo = {hit.collider, hit.gameObject, hit.point, hit.normal, hit.distance};
        if (!hit.collider->gameObject()->CompareTag("enemy")) continue;
        // The prey is the body the hit shape belongs to (the shape's own object when it has none).
        Target = hit.transform ? hit.transform->gameObject() : hit.gameObject;
        if (!Shown(EnemyHealthBarShow)) {
            Show(EnemyHealthBarShow, true);
            Show(EatButtonActive, false);
            Show(AttackButtonActive, true);
        }
    }
    const GameObject* prey = Target.Get();
    if (!prey) return;
    const bool near =
        R::PanelShownAt(engine::Math::Distance(transform()->position(), prey->transform()->position()));
    if (near && !Shown(EnemyHealthBarShow)) {
        Show(EnemyHealthBarShow, true);
        if (!isEnemykilled) {
            Show(EatButtonActive, false);
            Show(AttackButtonActive, true);
        }
    }
    if (!near && Shown(EnemyHealthBarShow)) {
        Show(EnemyHealthBarShow, false);
        Show(EatButtonActive, false);
        Show(AttackButtonActive, false);
    }
}

void DinoController::ReleaseVanishedKill() {
    if (!isEnemykilled || Target.Get()) return;
    // The kill can no longer be eaten: back to searching, with nothing counted.
    isEnemykilled = false;
    attackNow = true;
    AttackingFlag() = false;
    healthBarMinus = false;
    makePlayerEat = false;
    Show(EnemyHealthBarShow, false);
    Show(EatButtonActive, false);
    Show(AttackButtonActive, false);
    Show(PickButtonActive, false);
    SetFill(EnemyHealthBar, 1);
}

// --- the attack --------------------------------------------------------------------------

void DinoController::PlayerAttack() {
    if (!Acting()) return;
    if (source) source->Play();
    if (!Target.Get() || !attackNow || AnimalIsRunningFlag()) return;
    attackNow = false;
    CpiZero = true;
    Attack2 = true;
    if (species_.attackButtonRaisesAttack2) {
        if (anim) anim->SetBool("Attack2", true);
        StartCoroutine(AnimalAttackWait());
    }
}

void DinoController::CarryOutAttack() {
    GameObject* prey = Attack2 ? Target.Get() : nullptr;
    if (Attack2 && !prey) {
        // The prey vanished between the order and now: the order is void.
        Attack2 = false;
        attackNow = true;
        CpiZero = false;
        timer = R::kFacingLockSeconds;
    }
    if (prey) {
        healthBarMinus = true;
        FaceTarget();
        if (anim) anim->SetInteger("Attack", 2);
        if (engine::Animator* preyAnim = PreyAnimator(*prey); preyAnim && preyAnim->HasParameter("Dead"))
            preyAnim->SetBool("Dead", true);
        else
            engine::Log(prey->Path() + ": prey has no animator with a bool \"Dead\"; " + species_.className +
                        " counts it killed");
        AttackingFlag() = true;
        isEnemykilled = true;
        Attack2 = false;
    } else if (anim) {
        anim->SetInteger("Attack", 0);
    }
    // Keys map straight to the attack animations; this replaces the value set above.
    if (species_.attackByKeys && anim)
        anim->SetInteger("Attack", input_.mouse0 && input_.LeftShift ? 2 : input_.mouse0 ? 1 : 0);
}

void DinoController::CpiZeroCheck() {
    timer -= input_.dt;
    if (timer <= 0) {
        CpiZero = false;
        timer = R::kFacingLockSeconds;
    } else {
        FaceTarget();
    }
}

// Turns about the vertical only. Looking straight at a prey that stands higher or lower
// tilted the body, and nothing ever levelled it again: walking on along the tilted forward
// axis drove it into the ground (or a prey right underfoot pointed it straight down), the
// terrain's put-back lifted it out still tilted, and turning about its tilted up axis rolled
// it over onto its side.
void DinoController::FaceTarget() {
    const GameObject* prey = Target.Get();
    if (!prey) return;
    const Vector3 self = transform()->position();
    Vector3 at = prey->transform()->position();
    at.y = self.y;
    // Right above the prey there is no way to face: keep the heading.
    if (glm::length(at - self) < 1e-3f) return;
    transform()->LookAt(at, Vector3(0, 1, 0));
}

engine::Sequence DinoController::AnimalAttackWait() {
    co_await engine::WaitForSeconds(R::kAttackResetSeconds);
    RaiseAttackBool(1, false);
}

// --- eating ------------------------------------------------------------------------------

void DinoController::PlayerEat() {
    if (!Acting()) return;
    if (source) source->Play();
    if (Shown(EnemyHealthBarShow)) PlayerEatingAnimalFlag() = true;
    makePlayerEat = true;
}

void DinoController::PlayerEatFinish() {
    if (!Acting()) return;
    PlayerEatingAnimalFlag() = false;
    makePlayerEat = false;
}

void DinoController::EatingProgress() {
    if (!PlayerEatingAnimalFlag()) return;
    const float fill = Fill(EnemyHealthBar, 1);
    if (fill <= R::kMealDone) {
        // Only the killed prey is the meal: a living prey locked in the half second before
        // the bar refills is not eaten with it.
        if (GameObject* prey = Target.Get(); prey && isEnemykilled) {
            engine::Destroy(prey);
            if (Shown(EnemyHealthBarShow)) StartCoroutine(waitFor());
            attackNow = true;
            AttackingFlag() = false;
            isEnemykilled = false;
            GamePlayPanel::animalsToKill = engine::Math::SaturatingAdd(GamePlayPanel::animalsToKill, 1);
        }
        makePlayerEat = false;
        healthBarMinus = false;
        return;
    }
    if (!Shown(EnemyHealthBarShow) || !healthBarMinus) return;
    const GameObject* prey = Target.Get();
    const float distance =
        prey ? engine::Math::Distance(transform()->position(), prey->transform()->position()) : -1.0f;
    if (prey && distance <= R::kEatRange) FaceTarget();
    SetFill(EnemyHealthBar, R::EatStep(fill, distance, input_.dt));
}

engine::Sequence DinoController::waitFor() {
    co_await engine::WaitForSeconds(R::kAttackResetSeconds);
    Show(EnemyHealthBarShow, false);
    Show(EatButtonActive, false);
    Show(AttackButtonActive, false);
    Show(PickButtonActive, false);
    SetFill(EnemyHealthBar, 1);
}

// --- the second attack -------------------------------------------------------------------

void DinoController::myAttack() {
    if (!Acting()) return;
    // Arms every enemy dinosaur's damage check, whichever dinosaur the player is.
    EnemyDinoScript::Attacking = true;
    EnemyDinoScript1::Attacking = true;
    EnemyDinoScript2::Attacking = true;
    if (!IsSelectedSpecies()) return;
    if (!species_.lockedSecondAttack) {
        RaiseAttackBool(static_cast<size_t>(engine::Random::Range(0, 2)), true);
        if (source) source->Play();
        return;
    }
    if (source) source->Play();
    if (dinoatack) return;
    RaiseAttackBool(static_cast<size_t>(engine::Random::Range(0, 2)), true);
    dinoatack = true;
    StartCoroutine(attackwait());
}

engine::Sequence DinoController::attackwait() {
    co_await engine::WaitForSeconds(R::kAttackResetSeconds);
    RaiseAttackBool(0, false);
    RaiseAttackBool(1, false);
    dinoatack = false;
}

void DinoController::RaiseAttackBool(size_t entry, bool on) {
    // A template with fewer names is reported at start (ReportUnwired).
    if (anim && entry < AttackNames.size()) anim->SetBool(AttackNames[entry], on);
}

// --- health ------------------------------------------------------------------------------

void DinoController::playerHealthBar() {
    SetFill(myHealthBar, R::Regenerate(Fill(myHealthBar, 1), input_.dt));
}

void DinoController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject() && other.gameObject()->CompareTag("enemyDinos"))
        SetFill(myHealthBar, Fill(myHealthBar, 1) - R::kEnemyHit);
}
