// Enemy dinosaurs: the 13 and 25 bands, the class-wide arming and pending player attack,
// the death countdown, the state behaviours, and their data checks.
#include <gtest/gtest.h>

#include "game/core/game_settings.h"
#include "game/wildlife/enemy_dino_onstate.h"
#include "game/wildlife/enemy_dino_onstate1.h"
#include "game/wildlife/enemy_dino_script.h"
#include "game/wildlife/enemy_dino_script1.h"
#include "game/wildlife/enemy_dino_script2.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "tests/game/wildlife/wildlife_fixture.h"

using namespace engine;
using wildlifetest::WildlifeWorld;

namespace {

// Order matters: the run flag comes first, the death flag last, and attacks are picked from the
// entries between them. With these five names the picks are entries 1 to 3; with the six of
// kNames2 they are 1 to 4.
const std::vector<std::string> kNames = {"Run", "Attack1", "Attack2", "Attack3", "Dead"};
const std::vector<std::string> kNames2 = {"Run", "Attack1", "Attack2", "Attack3", "Attack4", "Dead"};

// The attack flags are static, so they outlive the enemies and the test. They are cleared on both
// sides of each test, so that a hit left pending by one test cannot damage an enemy in the next.
struct EnemyTest : WildlifeWorld {
    EnemyTest() {
        EnemyDinoScript::Attacking = EnemyDinoScript1::Attacking = EnemyDinoScript2::Attacking = false;
    }
    ~EnemyTest() override {
        EnemyDinoScript::Attacking = EnemyDinoScript1::Attacking = EnemyDinoScript2::Attacking = false;
    }
    static float Fill(const EnemyDinoBehaviour& e) { return e.myHealthBar->fillAmount(); }
    // Asks for all four attack flags whatever names the enemy was given. That works because
    // EnemyObject adds any of them that are absent to the controller as extra parameters.
    static int RaisedAttacks(const EnemyDinoBehaviour& e) {
        int n = 0;
        for (const char* a : {"Attack1", "Attack2", "Attack3", "Attack4"}) n += e.myAmin->GetBool(a) ? 1 : 0;
        return n;
    }
    // The player's collider, as the enemy's trigger sees it.
    Collider& PlayerCollider() { return *GameObject::Find("Diloa")->GetComponent<BoxCollider>(); }
};

TEST_F(EnemyTest, EachBandDoesItsOwnThing) {
    struct Case {
        float distance;
        bool moves;
        bool barShown;
        bool attacks;
    };
    // The enemy stands at the origin and the player on the z axis, so the distance is simply z.
    // The values sit on the borders: 13 still attacks, 25 no longer chases, and 20 lies in the
    // chase band between them.
    for (Case c : {Case{13, false, false, true}, Case{20, true, true, false}, Case{25, false, false, false},
                   Case{100, false, false, false}}) {
        SCOPED_TRACE(c.distance);
        wildlifetest::TestPlayer player = MakePlayer(Vector3(0, 0, c.distance), 0);
        auto* enemy = MakeEnemy<EnemyDinoScript>(Vector3(0), kNames);
        Frames(1);
        EXPECT_EQ(glm::length(enemy->transform()->position()) > 0, c.moves);
        EXPECT_EQ(enemy->EnemyHealthBarShow->activeSelf(), c.barShown);
        EXPECT_EQ(enemy->myAmin->GetBool("Run"), c.moves);
        EXPECT_EQ(RaisedAttacks(*enemy), c.attacks ? 1 : 0);
        // Starting an attack uses up the class's permission, so the flag is down exactly in the
        // case that attacked and still up in the others.
        EXPECT_EQ(EnemyDinoScript::AttackNow, !c.attacks);
        if (c.moves) {
            // One frame is a sixtieth of a second, so the chase step is 20 / 60, about 0.333
            // units, straight along z.
            EXPECT_NEAR(enemy->transform()->position().z, 20.0f / 60, 1e-4);
        }
        // The player and the enemy both go before the next case, and a frame is run, so that the
        // next enemy cannot pick up the old player.
        Destroy(player.root);
        Destroy(enemy->gameObject());
        Frames(1);
    }
}

TEST_F(EnemyTest, TheSlowerEnemiesAssistChasesAtSixTenthsOfTheSpeed) {
    // Undoes the override in a destructor, because a failed ASSERT returns from the test early and
    // a plain call at the end would be skipped, leaving later tests with slowed enemies.
    struct Restore {
        ~Restore() { GameSettings::Reset(); }
    } restore;
    ASSERT_FALSE(GameSettings::Override("slowerEnemies=on"));
    MakePlayer(Vector3(0, 0, 20), 0);
    auto* enemy = MakeEnemy<EnemyDinoScript>(Vector3(0), kNames);
    Frames(1);
    // 0.6 * 20 / 60 gives 0.2 units in the frame, against 0.333 without the assist.
    EXPECT_NEAR(enemy->transform()->position().z, 0.6f * 20.0f / 60, 1e-4);
}

TEST_F(EnemyTest, TheThirdClassChasesFromAnyDistanceAndFindsThePlayerByItsCollider) {
    wildlifetest::TestPlayer player = MakePlayer(Vector3(0, 0, 100), 0);
    auto* far1 = MakeEnemy<EnemyDinoScript>(Vector3(0), kNames);
    auto* far2 = MakeEnemy<EnemyDinoScript2>(Vector3(3, 0, 0), kNames2);
    Frames(1);
    // The reference holds the child that carries the collider, not the root it hangs from.
    EXPECT_EQ(far2->Player.Get(), player.body);
    // Compared exactly: 100 units is beyond the first class's 25, so it must not have moved at
    // all.
    EXPECT_EQ(far1->transform()->position(), Vector3(0));
    EXPECT_GT(far2->transform()->position().z, 0.3f);
}

TEST_F(EnemyTest, OneArmingLetsOnlyOneEnemyOfTheClassAttackUntilAnAttackStateReArmsIt) {
    // Both enemies are about 5.1 units from the player, well inside the attack band, so only the
    // shared permission can hold one of them back.
    MakePlayer(Vector3(0, 0, 5), 0);
    auto* first = MakeEnemy<EnemyDinoScript>(Vector3(1, 0, 0), kNames);
    auto* second = MakeEnemy<EnemyDinoScript>(Vector3(-1, 0, 0), kNames);
    second->myAmin.Get();
    Frames(1);
    // The sum is checked rather than a particular enemy, so the test does not depend on which of
    // the two is updated first.
    EXPECT_EQ(RaisedAttacks(*first) + RaisedAttacks(*second), 1);
    EXPECT_FALSE(EnemyDinoScript::AttackNow);
    EXPECT_FALSE(first->myAmin->GetBool("Run"));
    EXPECT_FALSE(second->myAmin->GetBool("Run"));

    EnemyDinoOnstate onstate;
    EnemyDinoScript* attacker = RaisedAttacks(*first) ? first : second;
    // Called by hand, since the test controller has only an Idle state and never enters an attack.
    // Entering gives the class its permission back and lowers the attack flags of this animator.
    onstate.OnStateEnter(*attacker->myAmin, AnimatorStateInfo{}, 0);
    EXPECT_TRUE(EnemyDinoScript::AttackNow);
    EXPECT_EQ(RaisedAttacks(*attacker), 0);
    // The other class's state behaviour arms only its own class.
    EnemyDinoScript::AttackNow = false;
    EnemyDinoOnstate1().OnStateEnter(*attacker->myAmin, AnimatorStateInfo{}, 0);
    EXPECT_FALSE(EnemyDinoScript::AttackNow);
    EXPECT_TRUE(EnemyDinoScript1::AttackNow);
}

TEST_F(EnemyTest, AttackPicksStayInTheirRange) {
    MakePlayer(Vector3(0, 0, 5), 0);
    // Three names leave a single entry between the run flag and the death flag, so each pick must
    // be Attack2.
    auto* one = MakeEnemy<EnemyDinoScript>(Vector3(1, 0, 0), {"Run", "Attack2", "Dead"});
    auto* two = MakeEnemy<EnemyDinoScript2>(Vector3(-1, 0, 0), kNames2);
    Frames(1);
    for (int i = 0; i < 40; ++i) {
        // Each pick uses up the permission and no attack state is there to renew it, so it is
        // given again before every frame.
        EnemyDinoScript::AttackNow = EnemyDinoScript2::AttackNow = true;
        Frames(1);
        EXPECT_TRUE(one->myAmin->GetBool("Attack2")) << "n = 3: only entry 1";
        EXPECT_FALSE(one->myAmin->GetBool("Dead"));
        EXPECT_FALSE(two->myAmin->GetBool("Dead")) << "entries 1 to 4, never the death flag";
        EXPECT_FALSE(two->myAmin->GetBool("Run"));
    }
    // Nothing lowers the flags between picks, so they add up to the set of attacks chosen so far.
    // If the picks are even, the chance that one of the four is still absent after 40 is about 4 *
    // 0.75^40, or 0.00004.
    EXPECT_EQ(RaisedAttacks(*two), 4) << "over 40 picks every one of the four comes up";
}

TEST_F(EnemyTest, APendingPlayerAttackDamagesOnlyTheFirstEnemyOfTheClassTouched) {
    // At 200 units the first class neither chases nor attacks, so the bars change only through the
    // trigger calls made below.
    MakePlayer(Vector3(0, 0, 200), 0);
    auto* a = MakeEnemy<EnemyDinoScript>(Vector3(0), kNames);
    auto* b = MakeEnemy<EnemyDinoScript>(Vector3(5, 0, 0), kNames);
    auto* c = MakeEnemy<EnemyDinoScript1>(Vector3(-5, 0, 0), kNames);
    // This frame must come before the flags are set: the first class clears its pending attack
    // when it starts, and the hit would be lost.
    Frames(1);
    EnemyDinoScript::Attacking = EnemyDinoScript1::Attacking = true;
    // The first touch takes 0.2 from a full bar and clears the class flag, so b finds nothing
    // pending. The third enemy has a flag of its own and is still hit.
    a->OnTriggerEnter(PlayerCollider());
    b->OnTriggerEnter(PlayerCollider());
    c->OnTriggerEnter(PlayerCollider());
    EXPECT_FLOAT_EQ(Fill(*a), 0.8f);
    EXPECT_FLOAT_EQ(Fill(*b), 1.0f);
    EXPECT_FLOAT_EQ(Fill(*c), 0.7f) << "the second class takes 0.3 a hit";
    EXPECT_FALSE(EnemyDinoScript::Attacking);
    EXPECT_FALSE(EnemyDinoScript1::Attacking);
    // Something that is not the player does nothing.
    EnemyDinoScript::Attacking = true;
    GameObject* rock = MakeWall(Vector3(50, 0, 0), Vector3(1));
    b->OnTriggerEnter(*rock->GetComponent<BoxCollider>());
    // The flag has to stay up, or brushing against scenery would use up the player's attack.
    EXPECT_TRUE(EnemyDinoScript::Attacking);
}

TEST_F(EnemyTest, AnEmptiedBarRaisesTheDeathFlagAndThreeSecondsLaterTheEnemyAndBarGoOff) {
    MakePlayer(Vector3(0, 0, 20), 0);
    auto* enemy = MakeEnemy<EnemyDinoScript>(Vector3(0), kNames);
    Frames(1);
    // At 20 units the enemy chases and shows its bar. Without this check, the bar being off at the
    // end would prove nothing.
    ASSERT_TRUE(enemy->EnemyHealthBarShow->activeSelf());
    // Less than one hit of 0.2 is left, so the subtraction would give -0.05 if it were not held at
    // 0.
    enemy->myHealthBar->SetFillAmount(0.15f);
    EnemyDinoScript::Attacking = true;
    enemy->OnTriggerEnter(PlayerCollider());
    EXPECT_FLOAT_EQ(Fill(*enemy), 0) << "never below 0";
    // The trigger only empties the bar; the death is noticed in the enemy's next frame step.
    Frames(1);
    EXPECT_TRUE(enemy->thisIsDead);
    EXPECT_TRUE(enemy->myAmin->GetBool("Dead"));
    // 2.9 s and then 0.2 s more put one check on each side of the 3 s limit.
    RunReal(2.9);
    EXPECT_TRUE(enemy->gameObject()->activeSelf()) << "still dying after 2.9 s";
    RunReal(0.2);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    EXPECT_FALSE(enemy->EnemyHealthBarShow->activeSelf());
    // The counter reads a full 3 again once the countdown is over, not a leftover fraction.
    EXPECT_FLOAT_EQ(enemy->DeadCounter, 3);
}

TEST_F(EnemyTest, StartResetsThePendingAttackOnlyForTheFirstClass) {
    MakePlayer(Vector3(0, 0, 200), 0);
    // Raised before the first frame, since that is when the enemies start. Only the first class
    // lowers its flag there.
    EnemyDinoScript::Attacking = EnemyDinoScript1::Attacking = true;
    MakeEnemy<EnemyDinoScript>(Vector3(0), kNames);
    MakeEnemy<EnemyDinoScript1>(Vector3(5, 0, 0), kNames);
    Frames(1);
    EXPECT_FALSE(EnemyDinoScript::Attacking);
    EXPECT_TRUE(EnemyDinoScript1::Attacking);
}

TEST_F(EnemyTest, TooFewAnimNamesOrMissingParametersStopTheLoad) {
    struct Case {
        bool third;
        std::vector<std::string> names;
        const char* expected;
    };
    for (const Case& c : {Case{false, {"Run", "Dead"}, "needs at least 3 entries"},
                          Case{true, {"Run", "Attack1", "Attack2", "Dead"}, "needs at least 5 entries"}}) {
        SCOPED_TRACE(c.expected);
        // MakeEnemy fills in the names while the object is still off and then switches it on, so
        // the error comes out of that call and there is no enemy to inspect.
        try {
            if (c.third)
                MakeEnemy<EnemyDinoScript2>(Vector3(0), c.names);
            else
                MakeEnemy<EnemyDinoScript>(Vector3(0), c.names);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // A controller without one of the names.
    GameObject* go = GameObject::Create("Enemy");
    go->SetActive(false);
    // Built by hand, because MakeEnemy puts every given name into the controller and so could
    // never produce one that lacks "Dead". The object stays off until the names are set, as
    // switching it on runs the check.
    go->AddComponent<Animator>()->controller =
        wildlifetest::BoolController({"Run", "Attack1"}, "enemies/e.controller.json");
    auto* e = go->AddComponent<EnemyDinoScript>();
    e->AnimNames = {"Run", "Attack1", "Dead"};
    try {
        go->SetActive(true);
        ADD_FAILURE() << "no error";
    } catch (const DataError& err) {
        const std::string msg = err.what();
        // The message must name both the controller file and the parameter, so that whoever edits
        // the data can find the place.
        EXPECT_NE(msg.find("enemies/e.controller.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("has no bool \"Dead\""), std::string::npos) << msg;
    }
}

}  // namespace
