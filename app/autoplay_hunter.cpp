#include "app/autoplay_hunter.h"

#include <algorithm>
#include <cmath>

#include "game/dino/dino_controller.h"
#include "platform/core/math.h"

namespace saurhunt {
namespace {

const std::string kAttack = "/DinoHud/AttackButton";
const std::string kEat = "/DinoHud/EatButton";
const std::string kFight = "/DinoHud/FightButton";

// Enemy dinosaurs bite within 13 units; the fight button is pressed a little before that.
constexpr float kFightWithin = 16;
// Below this health the bot walks away from enemies, and hunts again above the second.
constexpr float kFleeBelow = 0.5f;
constexpr float kHuntAgainAbove = 0.7f;
constexpr float kEnemyNotices = 25;
// The prey bar drains within 15 units of the kill; the bot stands closer than that.
constexpr float kEatWithin = 8;
// A prey chased this long without a kill is left alone for a while.
constexpr double kGiveUpAfter = 40;
constexpr double kForgetAfter = 60;

float Flat(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Heading in degrees about the vertical axis: 0 along +z, 90 along +x.
float Heading(float x, float z) {
    return std::atan2(x, z) * 180.0f / 3.14159265f;
}

float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

const SeenCreature* Nearest(const std::vector<SeenCreature>& all, const engine::Vector3& at) {
    const SeenCreature* best = nullptr;
    for (const SeenCreature& c : all)
        if (!best || Flat(c.position, at) < Flat(best->position, at)) best = &c;
    return best;
}

// The enemy with the least health within `within`, else `fallback`.
const SeenCreature& Weakest(const std::vector<SeenCreature>& all, const engine::Vector3& at, float within,
                            const SeenCreature& fallback) {
    const SeenCreature* best = &fallback;
    for (const SeenCreature& c : all)
        if (Flat(c.position, at) < within && c.health < best->health) best = &c;
    return *best;
}

}  // namespace

void AutoplayHunter::Step(const AutoplayView& view, AutoplayHands& hands, double now) {
    DinoController* me = view.Player();
    if (!me) return hands.LetGo();
    const engine::Vector3 at = me->transform()->position();
    const engine::Vector3 facing = me->transform()->forward();
    const engine::Image* healthBar = me->myHealthBar.Get();
    const float health = healthBar ? healthBar->fillAmount() : 1;

    const std::vector<SeenCreature> enemies = view.Enemies();
    const SeenCreature* enemy = Nearest(enemies, at);
    const float enemyDistance = enemy ? Flat(enemy->position, at) : 1e9f;
    if (enemyDistance < kFightWithin) ClickEvery(hands, kFight, now, 0.3);

    if (health < kFleeBelow && enemyDistance < kFightWithin) fleeing_ = true;
    if (health > kHuntAgainAbove || enemyDistance > kEnemyNotices + 10) fleeing_ = false;

    const engine::GameObject* locked = me->Target.Get();
    Drive drive;
    if (fleeing_ && enemy) {
        // Enemies run as fast as the dinosaur and follow it: rather than turn its back, it
        // goes for the weakest one in reach, so that every touch lands a pending FIGHT. The
        // kill keeps meanwhile.
        drive = SteerTo(at, facing, Weakest(enemies, at, kFightWithin, *enemy).position, 0);
    } else if (view.Shown(kEat) && locked) {
        // A kill waits: walk up to it, stand, eat.
        drive = SteerTo(at, facing, locked->transform()->position(), kEatWithin);
        if (Flat(locked->transform()->position(), at) <= kEatWithin + 2) {
            drive = {};
            ClickEvery(hands, kEat, now, 1.0);
        }
    } else {
        if (view.Shown(kAttack)) ClickEvery(hands, kAttack, now, 0.2);
        const std::vector<SeenCreature> prey = view.Prey();
        if (const SeenCreature* quarry = ChoosePrey(prey, at, now))
            drive = SteerTo(at, facing, quarry->position, 0);
        else
            drive = {0.3f, 0.5f};  // nothing in sight: wander in a wide circle
    }

    if (Stuck(at, drive, now)) {
        backOffUntil_ = now + 0.8;
        backOffTurn_ = -backOffTurn_;
        // Over what holds it, where the dinosaur can jump: dilo_cs by its jump button,
        // comp_cs by the key its jump button feeds.
        if (me->species().jump == JumpKind::Button)
            hands.Click(me->gameObject()->Path() + "/Controls/JumpButton");
        if (me->species().jump == JumpKind::SpaceKey) jumpUntil_ = now + 0.3;
    }
    if (now < backOffUntil_) drive = {backOffTurn_, -1};
    if (me->species().jump == JumpKind::SpaceKey) hands.Key(engine::KeyCode::Space, now < jumpUntil_);
    hands.Axis("Horizontal", drive.turn);
    hands.Axis("Vertical", drive.forward);
}

AutoplayHunter::Drive AutoplayHunter::SteerTo(const engine::Vector3& from, const engine::Vector3& facing,
                                              const engine::Vector3& to, float stopWithin) const {
    const float off = Wrap(Heading(to.x - from.x, to.z - from.z) - Heading(facing.x, facing.z));
    Drive d;
    d.turn = std::clamp(off / 25.0f, -1.0f, 1.0f);
    const float distance = Flat(to, from);
    // Turning on the spot is 150 degrees a second; walk only roughly toward the goal, and
    // slow down near it so as not to circle round it.
    d.forward = std::abs(off) < 45 ? 1.0f : std::abs(off) < 100 ? 0.3f : 0.0f;
    if (stopWithin > 0 && distance < stopWithin) d.forward = 0;
    if (distance < 12) d.forward *= std::clamp(distance / 12.0f, 0.3f, 1.0f);
    return d;
}

const SeenCreature* AutoplayHunter::ChoosePrey(const std::vector<SeenCreature>& prey,
                                               const engine::Vector3& at, double now) {
    std::erase_if(givenUp_, [&](const auto& g) { return g.second < now; });
    const SeenCreature* best = nullptr;
    for (const SeenCreature& p : prey) {
        if (givenUp_.count(p.object)) continue;
        if (!best || Flat(p.position, at) < Flat(best->position, at)) best = &p;
    }
    if (!best) {
        // Every prey was given up on: try them again.
        givenUp_.clear();
        best = Nearest(prey, at);
    }
    if (!best) return nullptr;
    if (best->object != chased_) {
        chased_ = best->object;
        chasedSince_ = now;
    } else if (now - chasedSince_ > kGiveUpAfter) {
        givenUp_[chased_] = now + kForgetAfter;
        chased_ = nullptr;
    }
    return best;
}

void AutoplayHunter::ClickEvery(AutoplayHands& hands, const std::string& path, double now, double seconds) {
    double& next = nextClick_[path];
    if (now < next) return;
    hands.Click(path);
    next = now + seconds;
}

bool AutoplayHunter::Stuck(const engine::Vector3& at, const Drive& drive, double now) {
    if (lastAtTime_ < 0 || drive.forward < 0.5f || now < backOffUntil_) {
        lastAt_ = at;
        lastAtTime_ = now;
        return false;
    }
    if (now - lastAtTime_ < 1.0) return false;
    const bool stuck = Flat(at, lastAt_) < 2.0f;
    lastAt_ = at;
    lastAtTime_ = now;
    return stuck;
}

}  // namespace saurhunt
