// The AdMob-side ad objects the game holds: banner views, interstitials, rewarded,
// rewarded-interstitial and app-open ads. A backend implements them (see ads_backend.h).
//
// Every event below may fire on the network's own thread; the game forwards any work that
// touches game state to the main loop with MainLoopExecutor.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/admob_types.h"

namespace engine {

// What every ad object shares: a one-line account of where it stands, for the dump.
class AdObject {
public:
    virtual ~AdObject() = default;
    // e.g. "interstitial 3 ca-app-pub-.../... loaded"
    virtual std::string Describe() const = 0;
};

// A banner that shows itself at its position when its load completes.
class BannerView : public AdObject {
public:
    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;  // the player tapped it and the landing page opens
    AdEvent<> OnAdClosed;   // the landing page closed

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the banner from the screen for good; a second call does nothing.
    virtual void Destroy() = 0;
};

class InterstitialAd : public AdObject {
public:
    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const AdError&> OnAdFailedToShow;
    AdEvent<> OnAdClosed;

    virtual void LoadAd(const AdRequest& request) = 0;
    // True from the completion of its load until it is shown.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class RewardedAd : public AdObject {
public:
    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const AdError&> OnAdFailedToShow;
    AdEvent<> OnAdClosed;
    // The player watched long enough to earn the reward (once per show at most).
    AdEvent<const Reward&> OnUserEarnedReward;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shown before its load completed, it reports a failure to show.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class RewardedInterstitialAd : public AdObject {
public:
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<const AdError&> OnAdFullScreenContentFailed;

    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
    virtual void Destroy() = 0;
};

class AppOpenAd : public AdObject {
public:
    AdEvent<> OnAdFullScreenContentOpened;  // presented
    AdEvent<> OnAdFullScreenContentClosed;  // dismissed
    AdEvent<const AdError&> OnAdFullScreenContentFailed;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<long long> OnAdPaid;  // value in micros

    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

}  // namespace engine
