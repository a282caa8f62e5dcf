// The contract of an ad backend: what a new one (a phone build's real networks, a browser
// build's) must fill in. The game reaches the backend only through AdsServices, so a new
// backend changes no game code.
//
// A backend provides:
//   AdMob()   an AdMobNetwork (admob.h) and the ad objects of admob_ads.h:
//     - SetRequestConfiguration: keep it for every later request (child-directed treatment,
//       test device ids).
//     - Initialize: start the SDK; call onComplete once, on any thread. Loads may come first.
//     - CreateBannerView / CreateInterstitialAd / CreateRewardedAd: return the object at
//       once; LoadAd fires OnAdLoaded or OnAdFailedToLoad later. A loaded banner shows
//       itself at its position; Destroy removes it and tolerates a second call.
//     - InterstitialAd::IsLoaded: true from load completion until the ad is shown.
//     - RewardedAd: OnUserEarnedReward at most once per show, before OnAdClosed.
//     - LoadRewardedInterstitialAd / LoadAppOpenAd: call the load callback with the ad or
//       an error; the ads fire their full-screen events when shown.
//     - OpenAdInspector: call onClosed with an error or none.
//     Events and callbacks may fire on any thread; the game forwards them to the main loop.
//   Vendra()  a VendraAdsNetwork (vendra_ads.h): Initialize, IsReady, Load, Show, the
//     banner calls, and ForgetListener. Its listener calls come on the main loop, from Step.
//     A show calls OnVendraAdsShowStart then OnVendraAdsShowComplete, or
//     OnVendraAdsShowFailure alone.
//   Step(now)  called once a frame on the main loop with the unscaled run time: deliver
//     whatever is due (the network's own thread, if any, may deliver at any time instead).
//   Dump(out)  the state of every ad object and the banners on screen, for the run's dump.
//   SetServing(on)  off: the player switched ads off; every load answers no fill at once,
//     no banner is drawn and nothing is asked of a network until it is on again.
//   CoversScreen()  true while a full-screen ad (or the ad inspector) is on screen: the
//     game's time then holds (no game time passes beneath it), as when a phone's ad takes
//     the screen; it is not an app pause, so no pause or resume notification goes out.
//   Shows and banners are drawn by the backend itself (a real SDK draws its own views); the
//   local test network draws them with the engine's UI over the game.
#pragma once
#include "platform/ads/admob.h"
#include "platform/ads/vendra_ads.h"
#include "platform/core/reflect.h"

namespace engine {

class AdsBackend {
public:
    virtual ~AdsBackend() = default;
    virtual AdMobNetwork& AdMob() = 0;
    virtual VendraAdsNetwork& Vendra() = 0;
    virtual void Step(double now) = 0;
    virtual void Dump(Json& out) const = 0;
    virtual bool CoversScreen() const = 0;
    virtual void SetServing(bool on) = 0;
};

}  // namespace engine
