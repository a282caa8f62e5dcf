// InstAnimals: at level start, puts the player dinosaur on one of the start points, chosen
// at random, and creates one random animal from `Animals` at each point of `AnimalPos`.
//
// The templates are objects of the scene (kept under an inactive holder, so they never run
// themselves); each copy is made live at its point's position with the point's local
// rotation. Each template is checked before anything is created, so a prey whose data
// cannot work stops the load naming its file.
#pragma once
#include "game/wildlife/required_list.h"
#include "platform/core/world.h"

class InstAnimals final : public engine::Component {
    SAURHUNT_COMPONENT(InstAnimals)
public:
    RequiredList<engine::Handle<engine::GameObject>> Animals;    // templates of the animals
    RequiredList<engine::Handle<engine::GameObject>> AnimalPos;  // one animal each
    RequiredList<engine::Handle<engine::GameObject>> DinoPos;    // possible start points of the player
    engine::Handle<engine::GameObject> Player;                   // found by the tag "dino"

    void Start() override;
};
