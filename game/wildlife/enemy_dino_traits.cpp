/*
 * Describes a traits row to the record system and fetches the row of each enemy class. First,
 * Second and Third go through Of, which asks WildlifeTraits by class name, so the strings here
 * must match the names in the data.
 */
#include "game/wildlife/enemy_dino_traits.h"

#include "game/wildlife/wildlife_traits.h"

SAURHUNT_RECORD_FIELDS(EnemyDinoTraits) {
    // Only the name is marked required; the other fields have defaults in the struct.
    t.Field("className", &EnemyDinoTraits::className).Required();
    t.Field("deadCounterName", &EnemyDinoTraits::deadCounterName);
    t.Field("isDeadName", &EnemyDinoTraits::isDeadName);
    t.Field("findsPlayerByName", &EnemyDinoTraits::findsPlayerByName);
    t.Field("resetsAttackingAtStart", &EnemyDinoTraits::resetsAttackingAtStart);
    t.Field("picksFirstFourAttacks", &EnemyDinoTraits::picksFirstFourAttacks);
    t.Field("chasesFromAnyDistance", &EnemyDinoTraits::chasesFromAnyDistance);
    t.Field("hasHealthBarShow", &EnemyDinoTraits::hasHealthBarShow);
    t.Field("damagePerHit", &EnemyDinoTraits::damagePerHit);
    t.Field("minimumAnimNames", &EnemyDinoTraits::minimumAnimNames);
}

// EnemyDinoBehaviour keeps the returned reference, so a row must stay in place as long as an enemy
// uses it.
const EnemyDinoTraits& EnemyDinoTraits::Of(const std::string& className) {
    return WildlifeTraits::Get().Enemy(className);
}

const EnemyDinoTraits& EnemyDinoTraits::First() {
    return Of("EnemyDinoScript");
}
const EnemyDinoTraits& EnemyDinoTraits::Second() {
    return Of("EnemyDinoScript1");
}
const EnemyDinoTraits& EnemyDinoTraits::Third() {
    return Of("EnemyDinoScript2");
}
