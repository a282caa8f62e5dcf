/*
 * Answers the bot's questions by looking everything up afresh on each call, so nothing is cached
 * between frames. Path queries go through Object, which searches all loaded scenes, and treat a
 * missing object as an ordinary answer rather than an error. Creature queries copy positions and
 * health into lists that describe the current frame, while the ad queries read the test ad network
 * once the ads service has started.
 */
#include "app/autoplay_view.h"

#include "game/dino/dino_controller.h"
#include "game/flow/prey_pointer.h"
#include "game/wildlife/enemy_dino_behaviour.h"
#include "platform/ads/ads_services.h"
#include "platform/ads/test_ad_network.h"
#include "platform/core/object_path.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace saurhunt {

std::string AutoplayView::SceneName() const {
    std::vector<engine::Scene*> scenes = world_.LoadedScenes();
    // The persistent scene is skipped so that the name is that of the screen being played.
    for (const engine::Scene* s : scenes)
        if (s != &world_.PersistentScene()) return s->name;
    return "";
}

engine::GameObject* AutoplayView::Object(const std::string& path) const {
    return engine::FindAtPath(world_.LoadedScenes(), path);
}

bool AutoplayView::Shown(const std::string& path) const {
    const engine::GameObject* o = Object(path);
    return o && o->activeInHierarchy();
}

float AutoplayView::Fill(const std::string& path, float missing) const {
    const engine::GameObject* o = Object(path);
    const engine::Image* image = o ? o->GetComponent<engine::Image>() : nullptr;
    return image ? image->fillAmount() : missing;
}

std::string AutoplayView::TextOf(const std::string& path) const {
    const engine::GameObject* o = Object(path);
    const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "";
}

DinoController* AutoplayView::Player() const {
    return engine::FindObjectOfType<DinoController>();
}

std::vector<SeenCreature> AutoplayView::Prey() const {
    std::vector<SeenCreature> out;
    // Health is a constant 1 here; ChoosePrey compares distance alone.
    for (const engine::GameObject* body : PreyPointer::LivingPrey())
        out.push_back({body->transform()->position(), body, 1});
    return out;
}

std::vector<SeenCreature> AutoplayView::Enemies() const {
    std::vector<SeenCreature> out;
    for (const EnemyDinoBehaviour* e : engine::FindObjectsOfType<EnemyDinoBehaviour>()) {
        if (e->thisIsDead) continue;
        const engine::Image* bar = e->myHealthBar.Get();
        // An enemy without a bar counts as unhurt, so Weakest prefers one in reach whose bar reads
        // 0.4.
        out.push_back({e->transform()->position(), e->gameObject(), bar ? bar->fillAmount() : 1});
    }
    return out;
}

bool AutoplayView::AdShowing() const {
    auto* ads = world_.FindSystem<engine::AdsServices>();
    const engine::TestAdNetwork* net = ads && ads->started() ? ads->testNetwork() : nullptr;
    return net && net->Showing();
}

bool AutoplayView::AdClosable() const {
    auto* ads = world_.FindSystem<engine::AdsServices>();
    const engine::TestAdNetwork* net = ads && ads->started() ? ads->testNetwork() : nullptr;
    // False also when no ad is up, so the bot presses close only on a current, closable show.
    return net && net->currentShow() && net->currentShow()->canClose();
}

double AutoplayView::Clock() const {
    // Unscaled, so the game's time scale does not stretch the bot's waits.
    return engine::Time::unscaledTime;
}

}  // namespace saurhunt
