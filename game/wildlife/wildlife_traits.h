// WildlifeTraits: the file of how the prey and enemy classes differ,
// assets/wildlife/traits.json, read once as records.
#pragma once
#include <string>
#include <vector>

#include "game/wildlife/animal_traits.h"
#include "game/wildlife/enemy_dino_traits.h"
#include "platform/core/record.h"

struct WildlifeTraits {
    std::vector<AnimalTraits> prey;
    std::vector<EnemyDinoTraits> enemies;
    SAURHUNT_RECORD(WildlifeTraits)

    static constexpr const char* kFile = "wildlife/traits.json";
    // The table, read the first time it is asked for; a broken file is a DataError.
    static const WildlifeTraits& Get();
    // A table from its JSON, checked as Get() checks the file; `file` names it in errors.
    static WildlifeTraits Read(const engine::Json& data, const std::string& file);
    const AnimalTraits& Prey(const std::string& className) const;
    const EnemyDinoTraits& Enemy(const std::string& className) const;
};
