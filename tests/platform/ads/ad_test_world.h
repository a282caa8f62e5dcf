// A world with the local test network installed under fixed settings (no jitter, short
// shows), stepped at 60 frames a second, and a recorder for callbacks from any thread.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ads_services.h"
#include "platform/ads/test_ad_network.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace adtest {

constexpr float kDt = 1.0f / 60;

// The times are kept apart so that a test can tell which one it has hit: a load ends at 1 second
// but times out at 3, and a rewarded video can be skipped from 1 second but runs for 4. "Rew"
// stands in both placement lists.
inline engine::TestAdSettings QuickSettings() {
    engine::TestAdSettings s;
    s.loadSeconds = 1;
    s.loadJitterSeconds = 0;
    s.initSeconds = 0.5;
    s.timeoutSeconds = 3;
    s.interstitialSeconds = 2;
    s.rewardedSeconds = 4;
    s.skipAfterSeconds = 1;
    s.vendraPlacements = {"Inst", "Rew", "Ban"};
    s.vendraRewardedPlacements = {"Rew"};
    return s;
}

// Callbacks as they arrive, with the thread each came on.
struct Recorder {
    // Guards both lists. They grow together under one lock, so threads[i] is the thread that
    // delivered events[i].
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    void Add(const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so the caller can compare it while another thread goes on adding.
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    bool Has(const std::string& e) {
        std::lock_guard lock(mutex);
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

struct AdWorld : ::testing::Test {
    engine::World world;
    engine::TestAdNetwork* net = nullptr;
    // Initialised before the constructor's body turns headless mode on, so it holds the earlier
    // value for the destructor to put back.
    bool savedHeadless = engine::Application::isHeadless;

    explicit AdWorld(engine::TestAdSettings settings = QuickSettings(), uint32_t seed = 7) {
        engine::Application::isHeadless = true;
        world.LoadSceneFromJson("AdTest", {{"objects", engine::Json::array()}});
        auto network = std::make_unique<engine::TestAdNetwork>(std::move(settings), seed, "test settings");
        // Taken before the move below, which leaves the unique_ptr empty. The ads service owns the
        // network from then on, and this is just a view of it.
        net = network.get();
        world.GetSystem<engine::AdsServices>().Install(std::move(network));
    }
    ~AdWorld() override { engine::Application::isHeadless = savedHeadless; }

    engine::AdMobNetwork& AdMob() { return world.GetSystem<engine::AdsServices>().AdMob(); }
    engine::VendraAdsNetwork& Vendra() { return world.GetSystem<engine::AdsServices>().Vendra(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    // Rounds because kDt as a float is slightly more than 1/60: 1.1 seconds comes out just under
    // 66 frames, and truncating would run 65.
    void Run(double seconds) { Frames(static_cast<int>(std::llround(seconds / kDt))); }
};

}  // namespace adtest
