#include "game/wildlife/animal_traits.h"

namespace {
AnimalTraits Named(const char* name) {
    AnimalTraits t;
    t.className = name;
    return t;
}
}  // namespace

const AnimalTraits& AnimalTraits::Elephant() {
    static const AnimalTraits t = Named("ElephantScript");
    return t;
}

const AnimalTraits& AnimalTraits::Hippopotamus() {
    static const AnimalTraits t = [] {
        AnimalTraits r = Named("HippopotamusScript");
        r.hasCol = true;
        return r;
    }();
    return t;
}

const AnimalTraits& AnimalTraits::Lion() {
    static const AnimalTraits t = Named("LionScript");
    return t;
}

const AnimalTraits& AnimalTraits::Rhinoceros() {
    static const AnimalTraits t = [] {
        AnimalTraits r = Named("RhinocerosScript");
        r.hasCol = true;
        return r;
    }();
    return t;
}

const AnimalTraits& AnimalTraits::Zebra() {
    static const AnimalTraits t = [] {
        AnimalTraits r = Named("ZebraScript");
        r.logsCounter = true;
        return r;
    }();
    return t;
}

const AnimalTraits& AnimalTraits::Generic() {
    static const AnimalTraits t = [] {
        AnimalTraits r = Named("EnemyScript");
        r.lookoutName = "Dilo";
        r.castsEveryRay = true;
        r.findsPlayerByTag = false;
        r.turnsInZones = false;
        r.farClearsCounter = false;
        r.setsAnimalIsRunning = false;
        r.stopsWhilePlayerAttacks = true;
        r.logsCounter = true;
        return r;
    }();
    return t;
}
