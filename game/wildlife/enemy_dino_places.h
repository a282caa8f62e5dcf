// EnemyDinoPlaces: at level start, creates one random enemy dinosaur from `Dinosours` at
// each point of `DinoPos` (the point's position and local rotation), then switches off
// `OffDino1` and `OffDino2`. The templates are checked before anything is created.
#pragma once
#include "game/wildlife/required_list.h"
#include "platform/core/world.h"

class EnemyDinoPlaces final : public engine::Component {
    SAURHUNT_COMPONENT(EnemyDinoPlaces)
public:
    RequiredList<engine::Handle<engine::GameObject>> Dinosours;  // templates of the enemies
    RequiredList<engine::Handle<engine::GameObject>> DinoPos;    // one enemy each
    engine::Handle<engine::GameObject> OffDino1;
    engine::Handle<engine::GameObject> OffDino2;

    void Start() override;
};
