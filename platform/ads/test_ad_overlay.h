// What the local test network puts on screen: its banners at their anchors and the
// full-screen ad (an interstitial with a close button; a rewarded video with a countdown,
// a skip and a close), every one marked "Test Ad".
//
// It is a canvas with the highest sorting order, so the event system's hit test gives the
// pointer to the ad first: a full-screen ad takes every touch away from the game, a banner
// the touches on it. The canvas lives in the persistent scene, as the networks' own views
// outlive scene loads.
#pragma once
#include <map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace engine {

class TestAdNetwork;
struct TestBanner;

class TestAdOverlay {
public:
    static constexpr int kSortingOrder = 32000;

    // The strip across the top that banners sit in (canvas units): at least one banner
    // high while ads are on; banners in a row keep this far apart.
    static constexpr float kStripHeight = 50;
    static constexpr float kBannerGap = 8;

    explicit TestAdOverlay(TestAdNetwork& network) : network_(network) {}
    ~TestAdOverlay();

    // Where a top banner goes in the strip: its left edge and its row's top, canvas units.
    struct Placed {
        int handle;
        float x, y;
        bool fullWidth;
    };
    static std::vector<Placed> LayOutTop(const std::map<int, TestBanner>& banners, float width,
                                         float& stripHeight);

    // Brings the screen in line with the network: run once a frame, on the main loop.
    void Sync();

private:
    GameObject* Root();
    const std::map<int, TestBanner>& Banners() const;
    void SyncBanners(GameObject& root);
    void SyncFullScreen(GameObject& root);

    TestAdNetwork& network_;
    Handle<GameObject> root_;
    Handle<GameObject> fullScreen_;
    Handle<GameObject> strip_;
    std::map<int, Handle<GameObject>> banners_;
};

}  // namespace engine
