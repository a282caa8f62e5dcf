#include "game/wildlife/enemy_dino_traits.h"

const EnemyDinoTraits& EnemyDinoTraits::First() {
    static const EnemyDinoTraits t = [] {
        EnemyDinoTraits r;
        r.className = "EnemyDinoScript";
        r.resetsAttackingAtStart = true;
        return r;
    }();
    return t;
}

const EnemyDinoTraits& EnemyDinoTraits::Second() {
    static const EnemyDinoTraits t = [] {
        EnemyDinoTraits r;
        r.className = "EnemyDinoScript1";
        r.deadCounterName = "DeaddCounter";
        r.isDeadName = "thissIsDead";
        r.damagePerHit = 0.3f;
        return r;
    }();
    return t;
}

const EnemyDinoTraits& EnemyDinoTraits::Third() {
    static const EnemyDinoTraits t = [] {
        EnemyDinoTraits r;
        r.className = "EnemyDinoScript2";
        r.findsPlayerByName = true;
        r.picksFirstFourAttacks = true;
        r.chasesFromAnyDistance = true;
        r.hasHealthBarShow = false;
        r.minimumAnimNames = 5;
        return r;
    }();
    return t;
}
