/*
 * Stores the world position on waking and restores it on each enabling; the turn is scaled by
 * frame time, so frame rate does not change its speed.
 */
#include "game/menus/selection_vehicle.h"

SAURHUNT_REFLECT(SelectionVehicle) {
    t.Field("initPosition", &SelectionVehicle::initPosition);
}

void SelectionVehicle::Awake() {
    initPosition = transform()->position();
}

void SelectionVehicle::OnEnable() {
    transform()->SetPosition(initPosition);
}

void SelectionVehicle::Update() {
    const engine::Vector3 up = transform()->up();
    transform()->Rotate(up * (engine::Time::deltaTime * kDegreesPerSecond), engine::Space::Self);
}
