// Hunting, combat and vitals on small dinosaurs built in code, with prey made of a box
// tagged "enemy" on the "Prey" layer and an animator with the bool "Dead": the target rays and their order,
// the lock and eat ranges, the road of one kill to the counted meal, the second attack, damage and
// regeneration, and prey that vanish in the middle of the hunt.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/game_settings.h"
#include "game/dino/dino_hunt_rules.h"
#include "game/flow/game_play_panel.h"
#include "game/wildlife/animal_behaviour.h"
#include "game/wildlife/enemy_dino_script.h"
#include "game/wildlife/enemy_dino_script1.h"
#include "game/wildlife/enemy_dino_script2.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "tests/game/dino/dino_fixture.h"

using namespace engine;
using namespace dinotest;

namespace {

// Runs its action once, after animation: an order given late in a frame is carried out by
// the next frame's step, after the end of this frame has removed what was destroyed.
class LateAction final : public Component {
    SAURHUNT_COMPONENT(LateAction)
public:
    std::function<void()> action;
    void LateUpdate() override {
        if (!action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};
SAURHUNT_REFLECT(LateAction) {}

std::shared_ptr<AnimatorController> PreyController(bool withDead = true) {
    Json data;
    data["parameters"] = Json::array();
    if (withDead) data["parameters"].push_back({{"name", "Dead"}, {"type", "bool"}});
    data["states"] = Json::array({{{"name", "Idle"}}});
    return AnimatorController::FromJson(data, "<prey controller>");
}

struct HuntTest : DinoWorld {
    HuntTest() { GamePlayPanel::animalsToKill = 0; }
    ~HuntTest() override {
        GamePlayPanel::animalsToKill = 0;
        EnemyDinoScript::Attacking = EnemyDinoScript1::Attacking = EnemyDinoScript2::Attacking = false;
    }

    // The dinosaur at the origin facing +z, with Cube2 a little behind Cube so that the two
    // fans start from different points.
    SmallDino Dino(Kind kind = Kind::Dilo) {
        SmallDino d = SmallDino::Make(kind);
        gm->selectedGun = static_cast<int>(kind);
        d.dino->Cube2->transform()->SetLocalPosition(Vector3(0, 0, -1));
        return d;
    }

    GameObject* Prey(const std::string& name, const Vector3& at, bool withDead = true) {
        GameObject* prey = GameObject::Create(name);
        prey->tag = "enemy";
        prey->layer = AnimalBehaviour::kPreyLayer;
        prey->transform()->SetPosition(at);
        prey->AddComponent<BoxCollider>();
        prey->AddComponent<Animator>()->controller = PreyController(withDead);
        return prey;
    }

    static Vector3 AlongRay(const SmallDino& d, int ray, float distance) {
        const TargetRay& r = DinoHuntRules::TargetRays()[static_cast<size_t>(ray)];
        const GameObject* marker = (r.origin == RayOrigin::Cube ? d.dino->Cube : d.dino->Cube2).Get();
        return marker->transform()->position() + glm::normalize(r.localDirection) * distance;
    }

    // Locks, orders and carries out the kill of `prey` (one frame each).
    void Kill(SmallDino& d, GameObject* prey) {
        Frames(1);
        ASSERT_EQ(d.dino->Target.Get(), prey);
        d.dino->PlayerAttack();
        Frames(1);
        ASSERT_TRUE(d.dino->isEnemykilled);
    }
};

// --- finding prey ------------------------------------------------------------------------

TEST_F(HuntTest, EachOfTheNineRaysLocksPreyOnItAndTheLastRayOfTheFrameWins) {
    SmallDino d = Dino();
    Frames(1);
    for (int ray = 0; ray < 9; ++ray) {
        GameObject* prey = Prey("Prey" + std::to_string(ray), AlongRay(d, ray, 10));
        Frames(1);
        // Each new prey lies on a later ray than every one before it, so it takes the lock.
        EXPECT_EQ(d.dino->Target.Get(), prey) << "ray " << ray;
        EXPECT_EQ(d.dino->hitInfo.gameObject.Get(), prey) << "ray " << ray;
    }
    EXPECT_TRUE(d.preyPanel->activeSelf());
    EXPECT_TRUE(d.attackButton->activeSelf());
    EXPECT_FALSE(d.eatButton->activeSelf());
    // With the last ray's prey gone, the one before it in the order wins.
    Destroy(GameObject::Find("/Prey8"));
    Frames(2);
    EXPECT_EQ(d.dino->Target.Get(), GameObject::Find("/Prey7"));
}

TEST_F(HuntTest, WhatStandsNearerOnARayHidesThePreyBehindIt) {
    SmallDino d = Dino();
    Frames(1);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(AlongRay(d, 0, 5));
    wall->AddComponent<BoxCollider>()->size = Vector3(3, 3, 0.5f);
    GameObject* prey = Prey("Prey", AlongRay(d, 0, 12));
    Frames(2);
    EXPECT_EQ(d.dino->Target.Get(), nullptr) << "the wall is the ray's first hit";
    EXPECT_EQ(d.dino->hitInfo.gameObject.Get(), wall);
    Destroy(wall);
    Frames(2);
    EXPECT_EQ(d.dino->Target.Get(), prey);
}

TEST_F(HuntTest, AimHelpTurnsTowardTheLockedPreyOnlyWhenOn) {
    struct Restore {
        ~Restore() { GameSettings::Reset(); }
    } restore;
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        GameSettings::Reset();
        ASSERT_FALSE(GameSettings::Override(on ? "aimHelp=on" : "aimHelp=off"));
        SmallDino d = Dino();
        Frames(1);
        // The prey on the right-hand ray, square to the side.
        GameObject* prey = Prey("Side", AlongRay(d, 2, 10));
        auto offAim = [&] {
            Vector3 f = d.dino->transform()->forward(),
                    to = prey->transform()->position() - d.dino->transform()->position();
            f.y = to.y = 0;
            return glm::degrees(std::acos(glm::dot(glm::normalize(f), glm::normalize(to))));
        };
        Frames(1);
        ASSERT_EQ(d.dino->Target.Get(), prey);
        const float before = offAim();
        EXPECT_GT(before, 60);
        Frames(90);  // a second and a half at 90 degrees a second
        if (on)
            EXPECT_LT(offAim(), 3);
        else
            EXPECT_NEAR(offAim(), before, 1);
        Destroy(d.object);
        Destroy(prey);
        Frames(1);
    }
}

TEST_F(HuntTest, ThePreyPanelShowsWithin24AndTheBarDrainsOnlyWithin15) {
    SmallDino d = Dino();
    GameObject* prey = Prey("Prey", Vector3(0, 0, 20));
    Frames(1);
    EXPECT_TRUE(d.preyPanel->activeSelf());
    struct Case {
        float z;
        bool panel;
    };
    for (Case c : {Case{24, true}, Case{25, false}, Case{24, true}, Case{29, false}}) {
        prey->transform()->SetPosition(Vector3(0, 0, c.z));
        Frames(1);
        EXPECT_EQ(d.preyPanel->activeSelf(), c.panel) << "at " << c.z;
        EXPECT_EQ(d.attackButton->activeSelf(), c.panel) << "at " << c.z;
    }

    // A kill beyond 24: the panel stays hidden, and the eat button shows again each frame.
    prey->transform()->SetPosition(Vector3(0, 0, 20));
    Kill(d, prey);
    prey->transform()->SetPosition(Vector3(0, 0, 25));
    Frames(2);
    EXPECT_FALSE(d.preyPanel->activeSelf());
    EXPECT_TRUE(d.eatButton->activeSelf());

    // Eating with the panel hidden only plays the animation.
    d.dino->PlayerEat();
    EXPECT_FALSE(dilo_cs::PlayerEatingAnimal);
    Frames(10);
    EXPECT_FLOAT_EQ(d.prey->fillAmount(), 1);
    // With the panel shown the bar drains, but only within 15.
    prey->transform()->SetPosition(Vector3(0, 0, 16));
    Frames(1);
    ASSERT_TRUE(d.preyPanel->activeSelf());
    d.dino->PlayerEat();
    Frames(10);
    EXPECT_FLOAT_EQ(d.prey->fillAmount(), 1);
    prey->transform()->SetPosition(Vector3(0, 0, 15));
    Frames(10);
    EXPECT_NEAR(d.prey->fillAmount(), 1 - 0.2f * 10 / 60, 1e-4f);
}

// --- the road of one kill ----------------------------------------------------------------

TEST_F(HuntTest, AKillIsEatenInAbout495SecondsAndCountedOnce) {
    SmallDino d = Dino(Kind::Comp);
    dilo_cs::attacking = false;
    GameObject* prey = Prey("Prey", AlongRay(d, 6, 6));
    Frames(1);
    ASSERT_EQ(d.dino->Target.Get(), prey);
    d.dino->PlayerAttack();
    EXPECT_FALSE(d.dino->attackNow);
    EXPECT_TRUE(d.dino->CpiZero);
    EXPECT_TRUE(d.anim->GetBool("Attack2"));  // comp_cs shows the order at once
    Frames(1);
    EXPECT_TRUE(prey->GetComponent<Animator>()->GetBool("Dead"));
    EXPECT_TRUE(d.dino->isEnemykilled);
    EXPECT_TRUE(comp_cs::attacking);
    EXPECT_FALSE(dilo_cs::attacking);  // only the own class's flag
    // The dinosaur has turned to face the prey.
    const Vector3 toPrey = glm::normalize(prey->transform()->position() - d.object->transform()->position());
    EXPECT_NEAR(glm::dot(d.object->transform()->forward(), toPrey), 1, 1e-4f);
    Frames(30);
    EXPECT_FALSE(d.anim->GetBool("Attack2"));  // lowered 0.5 s after the order
    // The kill's next frames offer the eat button in place of the attack button.
    EXPECT_TRUE(d.eatButton->activeSelf());
    EXPECT_FALSE(d.attackButton->activeSelf());

    d.dino->PlayerEat();
    EXPECT_TRUE(comp_cs::PlayerEatingAnimal);
    Seconds(4.9);
    EXPECT_TRUE(prey->activeSelf() && GameObject::Find("/Prey"));
    EXPECT_GT(d.prey->fillAmount(), 0.01f);
    Seconds(0.1);
    EXPECT_EQ(GameObject::Find("/Prey"), nullptr);
    EXPECT_EQ(GamePlayPanel::animalsToKill, 1);
    EXPECT_TRUE(d.dino->attackNow);
    EXPECT_FALSE(d.dino->isEnemykilled);
    EXPECT_FALSE(comp_cs::attacking);
    EXPECT_FALSE(d.dino->makePlayerEat);
    // Still eating (only PlayerEatFinish ends it), yet nothing more is counted, and the
    // panel goes away half a second later with the bar full again.
    EXPECT_TRUE(comp_cs::PlayerEatingAnimal);
    Seconds(0.6);
    EXPECT_EQ(GamePlayPanel::animalsToKill, 1);
    EXPECT_FALSE(d.preyPanel->activeSelf());
    EXPECT_FALSE(d.eatButton->activeSelf());
    EXPECT_FLOAT_EQ(d.prey->fillAmount(), 1);
    d.dino->PlayerEatFinish();
    EXPECT_FALSE(comp_cs::PlayerEatingAnimal);
}

TEST_F(HuntTest, AnOrderWithoutLockAfterAnUneatenKillOrWhileTheAnimalsRunDoesNothing) {
    SmallDino d = Dino();
    d.dino->PlayerAttack();  // nothing locked
    Frames(1);
    EXPECT_TRUE(d.dino->attackNow);
    EXPECT_FALSE(d.dino->CpiZero);

    GameObject* first = Prey("First", Vector3(0, 0, 10));
    Frames(1);
    dilo_cs::animalIsRunning = true;
    d.dino->PlayerAttack();
    Frames(1);
    EXPECT_FALSE(first->GetComponent<Animator>()->GetBool("Dead"));
    dilo_cs::animalIsRunning = false;

    Kill(d, first);
    // A second prey in front of the first is neither locked nor attacked before the meal.
    GameObject* second = Prey("Second", Vector3(0, 0, 5));
    d.dino->PlayerAttack();
    Frames(3);
    EXPECT_EQ(d.dino->Target.Get(), first);
    EXPECT_FALSE(second->GetComponent<Animator>()->GetBool("Dead"));
}

TEST_F(HuntTest, TheFacingLockTurnsTowardsThePreyForTwoSeconds) {
    SmallDino d = Dino();
    GameObject* prey = Prey("Prey", Vector3(0, 0, 10));
    Kill(d, prey);
    // Joystick steering turns the dinosaur away; the lock turns it back each frame.
    prey->transform()->SetPosition(Vector3(8, 0, 8));
    Axis("Horizontal", 1);
    Seconds(1.5);
    const Vector3 toPrey = glm::normalize(Vector3(8, 0, 8) - d.object->transform()->position());
    EXPECT_NEAR(glm::dot(d.object->transform()->forward(), toPrey), 1, 1e-3f);
    EXPECT_TRUE(d.dino->CpiZero);
    Seconds(0.6);
    EXPECT_FALSE(d.dino->CpiZero);
    EXPECT_FLOAT_EQ(d.dino->timer, 2);
    Seconds(0.5);
    EXPECT_LT(glm::dot(d.object->transform()->forward(),
                       glm::normalize(Vector3(8, 0, 8) - d.object->transform()->position())),
              0.99f);
}

// A prey higher up, lower down or right underfoot: the dinosaur turns to it about the
// vertical only and stays upright through the lock and the meal, so walking on neither digs
// it into the ground nor lifts it, and turning never rolls it onto its side.
TEST_F(HuntTest, FacingAPreyAboveOrBelowKeepsTheDinosaurUpright) {
    const struct {
        const char* what;
        Vector3 later;  // where the prey is moved once locked
    } cases[] = {
        {"below", Vector3(6, -5, 6)}, {"above", Vector3(-4, 6, 5)}, {"underfoot", Vector3(0, -1.5f, 0)}};
    for (const auto& c : cases) {
        SmallDino d = Dino();
        GameObject* prey = Prey("Prey", Vector3(0, 0, 10));
        Kill(d, prey);
        prey->transform()->SetPosition(c.later);
        d.dino->PlayerEat();
        Seconds(1.0);
        Transform* t = d.object->transform();
        EXPECT_NEAR(t->up().y, 1, 1e-4f) << c.what << ": upright";
        if (c.later.x != 0 || c.later.z != 0) {
            Vector3 flat = glm::normalize(Vector3(c.later.x, 0, c.later.z) -
                                          Vector3(t->position().x, 0, t->position().z));
            EXPECT_NEAR(glm::dot(t->forward(), flat), 1, 1e-3f) << c.what << ": faces the prey";
        }
        // Walking and turning on: the height does not change and no roll creeps in.
        const float y = t->position().y;
        Axis("Vertical", 1);
        Axis("Horizontal", 1);
        Seconds(1.0);
        Axis("Vertical", 0);
        Axis("Horizontal", 0);
        EXPECT_NEAR(t->position().y, y, 1e-3f) << c.what;
        EXPECT_NEAR(t->up().y, 1, 1e-4f) << c.what << ": still upright";
        Destroy(d.object);
        Destroy(prey);
        Frames(1);
    }
}

// --- prey that vanish ----------------------------------------------------------------------

TEST_F(HuntTest, PreyVanishingMidHuntNeitherCrashesNorStallsTheHunt) {
    enum class When { BeforeTheOrderIsCarriedOut, DuringTheFacingLock, WhileBeingEaten };
    for (When when : {When::BeforeTheOrderIsCarriedOut, When::DuringTheFacingLock, When::WhileBeingEaten}) {
        SCOPED_TRACE(static_cast<int>(when));
        SmallDino d = Dino();
        GameObject* prey = Prey("Prey", Vector3(0, 0, 10));
        Frames(1);
        if (when == When::BeforeTheOrderIsCarriedOut) {
            // Ordered and removed in the same frame: the order falls through, no kill, and
            // a new order is accepted.
            d.object->AddComponent<LateAction>()->action = [&] {
                d.dino->PlayerAttack();
                Destroy(prey);
            };
            Frames(2);
            EXPECT_FALSE(d.dino->Attack2);
            EXPECT_FALSE(d.dino->isEnemykilled);
        } else {
            d.dino->PlayerAttack();
            Frames(1);
            ASSERT_TRUE(d.dino->isEnemykilled);
            if (when == When::WhileBeingEaten) {
                d.dino->PlayerEat();
                Frames(30);
            }
            Destroy(prey);
            Frames(2);
            // Back to searching, with nothing counted.
            EXPECT_FALSE(d.dino->isEnemykilled);
            EXPECT_FALSE(d.preyPanel->activeSelf());
            EXPECT_FALSE(d.eatButton->activeSelf());
            EXPECT_FLOAT_EQ(d.prey->fillAmount(), 1);
            Seconds(2.5);  // the lock runs out with nothing to face
        }
        EXPECT_TRUE(d.dino->attackNow);
        EXPECT_EQ(GamePlayPanel::animalsToKill, 0);
        d.dino->PlayerEatFinish();

        // The next prey is hunted as usual.
        GameObject* next = Prey("Next", Vector3(0, 0, 8));
        Kill(d, next);
        d.dino->PlayerEat();
        Seconds(5.1);
        EXPECT_EQ(GamePlayPanel::animalsToKill, 1);
        d.dino->PlayerEatFinish();
        Seconds(1);
        GamePlayPanel::animalsToKill = 0;
        Destroy(d.object);
        Frames(1);
    }
}

TEST_F(HuntTest, ALivingPreyLockedRightAfterAMealIsNotEatenWithIt) {
    SmallDino d = Dino();
    GameObject* meal = Prey("Meal", Vector3(0, 0, 10));
    Kill(d, meal);
    d.dino->PlayerEat();
    Seconds(5.0);
    ASSERT_EQ(GamePlayPanel::animalsToKill, 1);
    // Inside the half second before the bar refills, a new prey walks into the rays.
    GameObject* bystander = Prey("Bystander", Vector3(0, 0, 6));
    Seconds(0.6);
    EXPECT_EQ(GameObject::Find("/Bystander"), bystander);
    EXPECT_FALSE(bystander->GetComponent<Animator>()->GetBool("Dead"));
    EXPECT_EQ(GamePlayPanel::animalsToKill, 1);
}

TEST_F(HuntTest, PreyWithoutADeadParameterIsNamedInTheLogAndStillKilled) {
    SmallDino d = Dino();
    LogCapture log;
    GameObject* prey = Prey("Mute", Vector3(0, 0, 10), false);
    Kill(d, prey);
    EXPECT_TRUE(log.Contains("/Mute: prey has no animator with a bool \"Dead\"; dilo_cs counts it killed"));
}

// --- the second attack -------------------------------------------------------------------

TEST_F(HuntTest, TheSecondAttackArmsEveryEnemyAndRaisesOneAttackBool) {
    auto raised = [](const SmallDino& d) { return d.anim->GetBool("Attack1") + d.anim->GetBool("Attack2"); };
    {
        SmallDino comp = Dino(Kind::Comp);
        Frames(1);
        comp.dino->myAttack();
        EXPECT_TRUE(EnemyDinoScript::Attacking && EnemyDinoScript1::Attacking && EnemyDinoScript2::Attacking);
        EXPECT_EQ(raised(comp), 1);
        EXPECT_TRUE(comp.dino->dinoatack);
        Frames(10);
        comp.anim->SetBool("Attack1", false);
        comp.anim->SetBool("Attack2", false);
        comp.dino->myAttack();  // locked: only the sound
        EXPECT_EQ(raised(comp), 0);
        Seconds(0.5);
        EXPECT_FALSE(comp.dino->dinoatack);
        comp.dino->myAttack();
        EXPECT_EQ(raised(comp), 1);
        Destroy(comp.object);
        Frames(1);
    }
    SmallDino dilo = Dino(Kind::Dilo);
    Frames(1);
    for (int press = 0; press < 4; ++press) {
        dilo.anim->SetBool("Attack1", false);
        dilo.anim->SetBool("Attack2", false);
        dilo.dino->myAttack();
        EXPECT_EQ(raised(dilo), 1) << "press " << press;
    }
    // Another species chosen: the enemies are armed, the bools stay down.
    gm->selectedGun = 2;
    dilo.anim->SetBool("Attack1", false);
    dilo.anim->SetBool("Attack2", false);
    EnemyDinoScript2::Attacking = false;
    dilo.dino->myAttack();
    EXPECT_TRUE(EnemyDinoScript2::Attacking);
    EXPECT_EQ(raised(dilo), 0);
}

// --- health ------------------------------------------------------------------------------

TEST_F(HuntTest, EnemyVolumesCostHealthPerOverlapAndHealthRegrowsIn33Seconds) {
    SmallDino d = Dino();
    Frames(1);
    GameObject* jaws = GameObject::Create("Jaws");
    jaws->tag = "enemyDinos";
    auto* volume = jaws->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    GameObject* rock = GameObject::Create("Rock");
    auto* other = rock->AddComponent<BoxCollider>();
    d.health->SetFillAmount(0.5f);
    d.dino->OnTriggerEnter(*volume);
    d.dino->OnTriggerEnter(*volume);
    d.dino->OnTriggerEnter(*other);  // untagged: harmless
    EXPECT_NEAR(d.health->fillAmount(), 0.4f, 1e-6f);

    d.health->SetFillAmount(0);
    Seconds(33);
    EXPECT_NEAR(d.health->fillAmount(), 0.99f, 0.001f);
    Seconds(0.5);
    const float full = d.health->fillAmount();
    EXPECT_GT(full, 0.999f);
    EXPECT_LE(full, 0.9995f + 1e-5f);
    Seconds(1);
    EXPECT_FLOAT_EQ(d.health->fillAmount(), full);  // no growth above 0.999
}

}  // namespace
