/*
 * Turns the Vendra Ads enums into the names that listeners print. The overload is picked by the
 * enum's type, and the result is a string literal, so the pointer stays valid for the whole run
 * and the caller must not free it. The functions share no state and can be called in any order.
 */
#include "platform/ads/vendra_ads.h"

namespace engine {

const char* NameOf(VendraAdsInitializationError error) {
    switch (error) {
        case VendraAdsInitializationError::UNKNOWN:
            return "UNKNOWN";
        case VendraAdsInitializationError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case VendraAdsInitializationError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case VendraAdsInitializationError::AD_BLOCKER_DETECTED:
            return "AD_BLOCKER_DETECTED";
    }
    // Reached when the value matches no enumerator, for example an integer cast to the enum. The
    // caller still gets a printable string, not null.
    return "?";
}

const char* NameOf(VendraAdsLoadError error) {
    switch (error) {
        case VendraAdsLoadError::INITIALIZE_FAILED:
            return "INITIALIZE_FAILED";
        case VendraAdsLoadError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case VendraAdsLoadError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case VendraAdsLoadError::NO_FILL:
            return "NO_FILL";
        case VendraAdsLoadError::TIMEOUT:
            return "TIMEOUT";
    }
    return "?";
}

// INVALID_ARGUMENT and INTERNAL_ERROR are also spelled this way for initialisation and loading, so
// the text alone does not tell which operation failed; a log line has to say that itself.
const char* NameOf(VendraAdsShowError error) {
    switch (error) {
        case VendraAdsShowError::NOT_INITIALIZED:
            return "NOT_INITIALIZED";
        case VendraAdsShowError::NOT_READY:
            return "NOT_READY";
        case VendraAdsShowError::VIDEO_PLAYER_ERROR:
            return "VIDEO_PLAYER_ERROR";
        case VendraAdsShowError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case VendraAdsShowError::NO_CONNECTION:
            return "NO_CONNECTION";
        case VendraAdsShowError::ALREADY_SHOWING:
            return "ALREADY_SHOWING";
        case VendraAdsShowError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case VendraAdsShowError::TIMEOUT:
            return "TIMEOUT";
    }
    return "?";
}

const char* NameOf(VendraAdsShowCompletionState state) {
    switch (state) {
        case VendraAdsShowCompletionState::SKIPPED:
            return "SKIPPED";
        case VendraAdsShowCompletionState::COMPLETED:
            return "COMPLETED";
        case VendraAdsShowCompletionState::UNKNOWN:
            return "UNKNOWN";
    }
    return "?";
}

// Scenes store positions as numbers, so a value with no enumerator can reach this through a cast:
// 4 gives "BOTTOM_CENTER", 7 falls through to "?".
const char* NameOf(BannerPosition position) {
    switch (position) {
        case BannerPosition::TOP_LEFT:
            return "TOP_LEFT";
        case BannerPosition::TOP_CENTER:
            return "TOP_CENTER";
        case BannerPosition::TOP_RIGHT:
            return "TOP_RIGHT";
        case BannerPosition::BOTTOM_LEFT:
            return "BOTTOM_LEFT";
        case BannerPosition::BOTTOM_CENTER:
            return "BOTTOM_CENTER";
        case BannerPosition::BOTTOM_RIGHT:
            return "BOTTOM_RIGHT";
        case BannerPosition::CENTER:
            return "CENTER";
    }
    return "?";
}

}  // namespace engine
