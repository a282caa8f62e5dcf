/*
 * Runs an enemy dinosaur: each frame settles health first, then chooses by distance between
 * attacking and closing in. Damage arrives separately, through trigger contacts that lower the
 * bar's fill amount, which the next health check reads. Permission to attack is shared by the
 * whole class: PickAttack takes it, and Rearm, Start or the end of a death gives it back.
 */
#include "game/wildlife/enemy_dino_behaviour.h"

#include <algorithm>

#include "game/core/game_settings.h"
#include "game/flow/sound_cues.h"
#include "game/wildlife/creature_checks.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

using engine::GameObject;

EnemyDinoBehaviour::EnemyDinoBehaviour(const EnemyDinoTraits& traits, bool& attackNow, bool& attacking)
    : traits_(traits), attackNow_(&attackNow), attacking_(&attacking) {}

void EnemyDinoBehaviour::Awake() {
    CheckData();
}

void EnemyDinoBehaviour::CheckData() const {
    using namespace creature_checks;
    const std::string& who = traits_.className;
    Require(*this, static_cast<int>(AnimNames.size()) >= traits_.minimumAnimNames, who + ".AnimNames",
            "needs at least " + std::to_string(traits_.minimumAnimNames) +
                " entries (running flag, attacks, death flag), has " + std::to_string(AnimNames.size()),
            AnimNames.origin);
    // Every entry must be a bool of the controller, and so must "Run", which CloseIn raises by
    // name whatever the list holds.
    std::vector<std::string> bools(AnimNames.begin(), AnimNames.end());
    bools.push_back("Run");
    RequireBools(*this, GetComponent<engine::Animator>(), bools, who, AnimNames.origin);
    Require(*this, static_cast<bool>(myHealthBar), who + ".myHealthBar", "needs its health bar image",
            AnimNames.origin);
}

void EnemyDinoBehaviour::Start() {
    if (traits_.resetsAttackingAtStart) AttackingFlag() = false;
    thisIsDead = false;
    // The flag belongs to the class, so each enemy that starts arms all of its kind.
    AttackNowFlag() = true;
    DeadCounter = kDeathSeconds;
    if (engine::Image* bar = myHealthBar.Get()) bar->SetFillAmount(1);
    myAmin = GetComponent<engine::Animator>();
    Player = traits_.findsPlayerByName ? GameObject::Find("Diloa") : GameObject::FindWithTag("dino");
}

float EnemyDinoBehaviour::Health() const {
    const engine::Image* bar = myHealthBar.Get();
    // Without a bar image the enemy counts as full and cannot die.
    return bar ? bar->fillAmount() : 1.0f;
}

void EnemyDinoBehaviour::HealthBarCheck() {
    if (thisIsDead) {
        // The countdown stands before the death check, so it begins on the frame after death is
        // noticed and the full 3 s run.
        DeadCounter -= engine::Time::deltaTime;
        if (DeadCounter <= 0) {
            DeadCounter = kDeathSeconds;
            thisIsDead = false;
            gameObject()->SetActive(false);
            if (GameObject* bar = EnemyHealthBarShow.Get()) bar->SetActive(false);
            // While dying in reach it still took its kind's permission to attack, and the
            // death state never plays an attack that would give it back: give it back now,
            // or the kind's other enemies would never attack again.
            AttackNowFlag() = true;
        }
    }
    // With the default damage of 0.2, five hits take the bar from 1 to about 0; the 0.01 margin
    // absorbs any float remainder.
    if (Health() < 0.01f && !thisIsDead) {
        thisIsDead = true;
        if (engine::Animator* a = myAmin.Get(); a && !AnimNames.empty()) a->SetBool(AnimNames.back(), true);
    }
}

void EnemyDinoBehaviour::Update() {
    // Comes before the player lookup so that a death countdown goes on even when there is no
    // player.
    HealthBarCheck();
    // Switched off at the end of its death: nothing of this frame is seen any more.
    if (!gameObject()->activeInHierarchy()) return;

    GameObject* player = Player.Get();
    if (!player) return;
    const float d = glm::distance(transform()->position(), player->transform()->position());
    // It roars as it notices the player (a dying one makes no more warnings).
    const bool noticing = d < kNoticeDistance && !thisIsDead;
    // Sounds only on the frame the enemy enters notice range; the player has to leave and return
    // to hear it again.
    if (noticing && !noticed_) SoundCues::Report(SoundCues::Kind::Growl, *gameObject());
    noticed_ = noticing;
    if (d <= kReach) {
        if (engine::Animator* a = myAmin.Get(); a && !AnimNames.empty()) a->SetBool(AnimNames[0], false);
        if (AttackNowFlag()) PickAttack();
    } else if (d < kNoticeDistance || traits_.chasesFromAnyDistance) {
        CloseIn(*player->transform());
    }
}

void EnemyDinoBehaviour::PickAttack() {
    // The upper bound of Range is exclusive: with six names, Range(1, 5) gives 1 to 4 and never
    // entry 5, the death flag.
    const int n = static_cast<int>(AnimNames.size());
    // The third class always picks from entries 1 to 4; CheckData made sure they exist.
    const int index =
        traits_.picksFirstFourAttacks ? engine::Random::Range(1, 5) : engine::Random::Range(1, n - 1);
    if (index < 1 || index >= n) return;
    if (engine::Animator* a = myAmin.Get()) a->SetBool(AnimNames[static_cast<size_t>(index)], true);
    // Holds back every enemy of the class, not just this one, until the class is armed again.
    AttackNowFlag() = false;
}

void EnemyDinoBehaviour::CloseIn(const engine::Transform& player) {
    if (GameObject* bar = EnemyHealthBarShow.Get()) bar->SetActive(true);
    // Must come before the Translate below, which moves along the enemy's own forward axis.
    transform()->LookAt(player.position());
    if (engine::Animator* a = myAmin.Get()) a->SetBool("Run", true);
    if (!thisIsDead) SoundCues::Report(SoundCues::Kind::Steps, *gameObject());
    // The assist gives 20 * 0.6 = 12 units per second, so closing from 25 to 13 units on a
    // standing player takes 1 s instead of 0.6 s.
    const float speed = GameSettings::Flag("slowerEnemies") ? kChaseSpeed * kSlowerChase : kChaseSpeed;
    transform()->Translate(engine::Vector3(0, 0, speed * engine::Time::deltaTime));
}

void EnemyDinoBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("dino") || !AttackingFlag()) return;
    if (engine::Image* bar = myHealthBar.Get())
        bar->SetFillAmount(std::max(0.0f, bar->fillAmount() - traits_.damagePerHit));
    // Uses up the pending player attack, so one attack hurts one enemy of the class once, however
    // many are touched.
    AttackingFlag() = false;
}

void EnemyDinoBehaviour::Rearm(bool& attackNow, engine::Animator& animator) {
    attackNow = true;
    for (const char* flag : {"Attack1", "Attack2", "Attack3", "Attack4"}) animator.SetBool(flag, false);
}
