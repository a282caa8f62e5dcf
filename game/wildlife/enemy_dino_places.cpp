/*
 * Fills the level's enemy points from a list of templates. Start runs its checks on both lists and
 * on the templates first, so bad data throws before an enemy exists; only then does it spawn and
 * switch off the two optional objects.
 */
#include "game/wildlife/enemy_dino_places.h"

#include "game/wildlife/creature_checks.h"
#include "game/wildlife/enemy_dino_behaviour.h"
#include "game/wildlife/spawning.h"
#include "platform/core/random.h"

SAURHUNT_REFLECT(EnemyDinoPlaces) {
    t.Field("Dinosours", &EnemyDinoPlaces::Dinosours);
    t.Field("DinoPos", &EnemyDinoPlaces::DinoPos);
    t.Field("OffDino1", &EnemyDinoPlaces::OffDino1);
    t.Field("OffDino2", &EnemyDinoPlaces::OffDino2);
}

void EnemyDinoPlaces::Start() {
    spawning::RequirePoints(*this, "EnemyDinoPlaces.Dinosours", Dinosours);
    spawning::RequirePoints(*this, "EnemyDinoPlaces.DinoPos", DinoPos);
    for (const auto& enemy : Dinosours) {
        // Asking for the base class accepts any of the enemy classes derived from it.
        auto* behaviour = enemy->GetComponent<EnemyDinoBehaviour>();
        creature_checks::Require(*this, behaviour != nullptr, "EnemyDinoPlaces.Dinosours",
                                 enemy->Path() + " has no enemy dinosaur behaviour", Dinosours.origin);
        // Checked here so that a bad template fails the load even when the random draw would not
        // pick it.
        behaviour->CheckData();
    }
    for (const auto& point : DinoPos) {
        // Range leaves out its upper bound, so 3 templates give indices 0 to 2; one template may
        // serve several points.
        const auto& enemy = Dinosours[engine::Random::Range(0, static_cast<int>(Dinosours.size()))];
        spawning::SpawnAt(*enemy, *point->transform());
    }
    if (engine::GameObject* off = OffDino1.Get()) off->SetActive(false);
    if (engine::GameObject* off = OffDino2.Get()) off->SetActive(false);
}
