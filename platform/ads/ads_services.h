// The ad services of a run: the backend behind the two networks, the main-loop executor's
// queue, and the ads section of the dump.
//
// Each frame (after the components' Update hooks, before timed sequences) the actions queued with
// MainLoopExecutor in earlier frames run, then the backend delivers what is due. So an action queued from a
// network's thread during frame N runs on the main loop in frame N + 1.
//
// The backend is the local test network unless one is installed (a phone build installs its
// real networks at start-up). The test network reads its behaviour from the ad settings file
// (default "ads/test_network.json"); a damaged or missing file is reported in one log line
// and the run plays on without ads.
#pragma once
#include <memory>
#include <string>

#include "platform/ads/ads_backend.h"
#include "platform/core/world.h"

namespace engine {

class TestAdNetwork;

class AdsServices final : public System {
public:
    static AdsServices& Current() { return World::Current().GetSystem<AdsServices>(); }

    AdsServices();
    ~AdsServices() override;

    int Order() const override { return 50; }
    // A frame that begins under a full-screen ad leaves its input to the ad (the UI's), not
    // to the game (InputSystem::SetHeldFromGame); before the UI reads it (order 100).
    void PollInput() override;
    void Update(float dt) override;
    void Dump(Json& out) const override;
    // A full-screen ad holds the game's time while it is up (see ads_backend.h).
    bool HoldsGameTime() const override { return backend_ && backend_->CoversScreen(); }

    AdMobNetwork& AdMob();
    VendraAdsNetwork& Vendra();
    // Replaces the backend (before the first ad call).
    void Install(std::unique_ptr<AdsBackend> backend);
    // The local test network when it is the backend (scripts and tests steer it), else none.
    TestAdNetwork* testNetwork();
    // True once the backend is in use (the settings file has been read).
    bool started() const { return backend_ != nullptr; }

    // The settings file the test network reads when it is first needed (an assets path).
    static inline std::string settingsPath = "ads/test_network.json";
    // Whether the player wants ads at all (the runner sets it from the "ads" setting and
    // --ads; the settings screen may change it during a run). Off, both networks answer every
    // request with no fill and banners give their screen space back.
    static inline bool adsOn = true;

    // The game reports each reward it granted the player, for the dump.
    void CountRewardGranted() { ++rewardsGranted_; }
    int rewardsGranted() const { return rewardsGranted_; }

private:
    AdsBackend& Backend();

    std::unique_ptr<AdsBackend> backend_;
    int rewardsGranted_ = 0;
};

}  // namespace engine
