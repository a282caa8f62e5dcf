/*
 * Turns the bot's decisions into input: clicks go through the UI's script click, axes and keys to
 * the InputSystem, and closing an ad to the test ad network.
 */
#include "app/autoplay_hands.h"

#include "platform/ads/ads_services.h"
#include "platform/ads/test_ad_network.h"
#include "platform/core/object_path.h"
#include "platform/ui/script_click.h"

namespace saurhunt {

bool AutoplayHands::Click(const std::string& path) {
    engine::GameObject* target = engine::FindAtPath(world_.LoadedScenes(), path);
    std::string whyNot;
    return target && engine::ScriptClick(*target, whyNot);
}

// The first call for an axis writes even a 0, since nothing is known of it yet; holding 1.0 over
// many frames then writes once.
void AutoplayHands::Axis(const std::string& axis, float value) {
    auto [at, fresh] = axes_.try_emplace(axis, 0.0f);
    if (!fresh && at->second == value) return;
    at->second = value;
    world_.GetSystem<engine::InputSystem>().SetAxis(axis, value);
}

void AutoplayHands::Key(engine::KeyCode key, bool held) {
    auto [at, fresh] = keys_.try_emplace(key, false);
    if (!fresh && at->second == held) return;
    at->second = held;
    world_.GetSystem<engine::InputSystem>().SetKey(key, held);
}

// Axis and Key find each name already in its map, so nothing is inserted while these loops walk
// it.
void AutoplayHands::LetGo() {
    for (auto& [axis, value] : axes_) Axis(axis, 0);
    for (auto& [key, held] : keys_) Key(key, false);
}

bool AutoplayHands::CloseAd() {
    auto* ads = world_.FindSystem<engine::AdsServices>();
    engine::TestAdNetwork* net = ads && ads->started() ? ads->testNetwork() : nullptr;
    return net && net->PlayerClose();
}

}  // namespace saurhunt
