/*
 * Sets up a level's wildlife: it checks the data, moves the player to a random start point and
 * spawns a random animal at each animal point. The checks come first, so bad data throws before
 * the player is moved or an animal is created.
 */
#include "game/wildlife/inst_animals.h"

#include "game/wildlife/animal_behaviour.h"
#include "game/wildlife/creature_checks.h"
#include "game/wildlife/spawning.h"
#include "platform/core/random.h"

SAURHUNT_REFLECT(InstAnimals) {
    t.Field("Animals", &InstAnimals::Animals);
    t.Field("AnimalPos", &InstAnimals::AnimalPos);
    t.Field("DinoPos", &InstAnimals::DinoPos);
    t.Field("Player", &InstAnimals::Player);
}

void InstAnimals::Start() {
    spawning::RequirePoints(*this, "InstAnimals.Animals", Animals);
    spawning::RequirePoints(*this, "InstAnimals.AnimalPos", AnimalPos);
    spawning::RequirePoints(*this, "InstAnimals.DinoPos", DinoPos);
    for (const auto& animal : Animals) {
        auto* behaviour = animal->GetComponent<AnimalBehaviour>();
        creature_checks::Require(*this, behaviour != nullptr, "InstAnimals.Animals",
                                 animal->Path() + " has no animal behaviour", Animals.origin);
        // Covers templates that the random draw below may not pick, so bad data does not show up
        // only in some runs.
        behaviour->CheckData();
    }

    // Replaces whatever Player held before. If no object has the tag, the move is skipped and the
    // animals still spawn.
    Player = engine::GameObject::FindWithTag("dino");
    if (engine::GameObject* player = Player.Get()) {
        const engine::Transform& start =
            *DinoPos[engine::Random::Range(0, static_cast<int>(DinoPos.size()))]->transform();
        player->transform()->SetPosition(start.position());
        // The point's local rotation is used, so a turned parent of the point does not affect the
        // player's facing.
        player->transform()->SetRotation(start.localRotation());
    }
    for (const auto& point : AnimalPos) {
        // With 4 templates the index runs from 0 to 3, and the same animal may be drawn for
        // several points.
        const auto& animal = Animals[engine::Random::Range(0, static_cast<int>(Animals.size()))];
        spawning::SpawnAt(*animal, *point->transform());
    }
}
