/*
 * Shows an AdMob interstitial and requests the medium banner on start, then destroys that banner
 * when disabled.
 */
#include "game/ads/show_ads.h"

#include "game/ads/ads_manager.h"

SAURHUNT_REFLECT(showAds) {}

void showAds::Start() {
    AdsManager* ads = AdsManager::Instance().Get();
    if (!ads) return;
    ads->ShowInterstitialAdAdmob();
    ads->RequestMediumBannerAd();
}

void showAds::OnDisable() {
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->DestroyMediumBannerAd();
}
