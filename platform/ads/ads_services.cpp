#include "platform/ads/ads_services.h"

#include "platform/ads/main_loop_executor.h"
#include "platform/ads/test_ad_network.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace engine {

// A new run starts with an empty queue: nothing queued by an earlier world may run here.
AdsServices::AdsServices() {
    MainLoopExecutor::Clear();
}

AdsServices::~AdsServices() {
    backend_.reset();
    MainLoopExecutor::Clear();
}

void AdsServices::Install(std::unique_ptr<AdsBackend> backend) {
    backend_ = std::move(backend);
}

AdsBackend& AdsServices::Backend() {
    if (backend_) return *backend_;
    // The network's chances come from its own generator, seeded once from the run's shared
    // one, so a run repeats exactly under its seed.
    uint32_t seed = static_cast<uint32_t>(Random::Range(0, 0x7fffffff));
    TestAdSettings settings;
    try {
        settings = LoadTestAdSettings(settingsPath);
    } catch (const std::exception& e) {
        // The game plays on without ads: nothing fills, nothing shows.
        Log(std::string("Ads disabled: ") + e.what());
        settings = TestAdSettings{};
        settings.fillRate = 0;
        auto network = std::make_unique<TestAdNetwork>(settings, seed, settingsPath + " (unusable)");
        network->SetFill(false);
        network->SetServing(adsOn);
        backend_ = std::move(network);
        return *backend_;
    }
    backend_ = std::make_unique<TestAdNetwork>(std::move(settings), seed, settingsPath);
    backend_->SetServing(adsOn);
    return *backend_;
}

AdMobNetwork& AdsServices::AdMob() {
    return Backend().AdMob();
}
VendraAdsNetwork& AdsServices::Vendra() {
    return Backend().Vendra();
}

TestAdNetwork* AdsServices::testNetwork() {
    return dynamic_cast<TestAdNetwork*>(&Backend());
}

void AdsServices::PollInput() {
    bool covered = backend_ && backend_->CoversScreen();
    InputSystem& input = World::Current().GetSystem<InputSystem>();
    if (covered || input.heldFromGame()) input.SetHeldFromGame(covered);
}

// Ads run on the real clock: a pause menu that stops game time does not stop an ad.
void AdsServices::Update(float) {
    MainLoopExecutor::RunQueued();
    if (!backend_) return;
    backend_->SetServing(adsOn);
    backend_->Step(Time::unscaledTime);
}

void AdsServices::Dump(Json& out) const {
    Json ads = Json::object();
    if (backend_) backend_->Dump(ads);
    ads["mainLoopQueue"] = MainLoopExecutor::QueuedCount();
    ads["rewardsGranted"] = rewardsGranted_;
    out["ads"] = ads;
}

}  // namespace engine
