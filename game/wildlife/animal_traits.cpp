/*
 * Reads the prey rows and fetches them by class name. The named accessors go through Of, which
 * asks the WildlifeTraits table, so the strings here must match the className values in the data.
 */
#include "game/wildlife/animal_traits.h"

#include "game/wildlife/wildlife_traits.h"

SAURHUNT_RECORD_FIELDS(AnimalTraits) {
    // The only mandatory key; an omitted one keeps its default from the struct, so a row need list
    // only where it departs from those.
    t.Field("className", &AnimalTraits::className).Required();
    t.Field("lookoutName", &AnimalTraits::lookoutName);
    t.Field("castsEveryRay", &AnimalTraits::castsEveryRay);
    t.Field("findsPlayerByTag", &AnimalTraits::findsPlayerByTag);
    t.Field("turnsInZones", &AnimalTraits::turnsInZones);
    t.Field("farClearsCounter", &AnimalTraits::farClearsCounter);
    t.Field("setsAnimalIsRunning", &AnimalTraits::setsAnimalIsRunning);
    t.Field("stopsWhilePlayerAttacks", &AnimalTraits::stopsWhilePlayerAttacks);
    t.Field("logsCounter", &AnimalTraits::logsCounter);
    t.Field("hasCol", &AnimalTraits::hasCol);
}

// AnimalBehaviour stores the reference it is given, so a row must outlive the animals using it.
const AnimalTraits& AnimalTraits::Of(const std::string& className) {
    return WildlifeTraits::Get().Prey(className);
}

const AnimalTraits& AnimalTraits::Elephant() {
    return Of("ElephantScript");
}
const AnimalTraits& AnimalTraits::Hippopotamus() {
    return Of("HippopotamusScript");
}
const AnimalTraits& AnimalTraits::Lion() {
    return Of("LionScript");
}
const AnimalTraits& AnimalTraits::Rhinoceros() {
    return Of("RhinocerosScript");
}
const AnimalTraits& AnimalTraits::Zebra() {
    return Of("ZebraScript");
}
const AnimalTraits& AnimalTraits::Generic() {
    return Of("EnemyScript");
}
