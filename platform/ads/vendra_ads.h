// The Vendra Ads side of the ad services: initialisation with a game id, readiness, load and
// show by placement id with listeners, and a banner. Its callbacks come on the main loop.
#pragma once
#include <functional>
#include <string>

namespace engine {

enum class VendraAdsInitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class VendraAdsLoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class VendraAdsShowError {
    NOT_INITIALIZED,
    NOT_READY,
    VIDEO_PLAYER_ERROR,
    INVALID_ARGUMENT,
    NO_CONNECTION,
    ALREADY_SHOWING,
    INTERNAL_ERROR,
    TIMEOUT
};
// How a show ended: the player skipped it, watched it to its end, or the network cannot tell.
enum class VendraAdsShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };
// Where the banner sits, by the values the scenes store.
enum class BannerPosition {
    TOP_LEFT = 0,
    TOP_CENTER = 1,
    TOP_RIGHT = 2,
    BOTTOM_LEFT = 3,
    BOTTOM_CENTER = 4,
    BOTTOM_RIGHT = 5,
    CENTER = 6
};

// The names the listeners print.
const char* NameOf(VendraAdsInitializationError error);
const char* NameOf(VendraAdsLoadError error);
const char* NameOf(VendraAdsShowError error);
const char* NameOf(VendraAdsShowCompletionState state);
const char* NameOf(BannerPosition position);

class VendraAdsInitializationListener {
public:
    virtual ~VendraAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(VendraAdsInitializationError error, const std::string& message) = 0;
};

class VendraAdsLoadListener {
public:
    virtual ~VendraAdsLoadListener() = default;
    virtual void OnVendraAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnVendraAdsFailedToLoad(const std::string& placementId, VendraAdsLoadError error,
                                         const std::string& message) = 0;
};

class VendraAdsShowListener {
public:
    virtual ~VendraAdsShowListener() = default;
    virtual void OnVendraAdsShowFailure(const std::string& placementId, VendraAdsShowError error,
                                        const std::string& message) = 0;
    virtual void OnVendraAdsShowStart(const std::string& placementId) = 0;
    virtual void OnVendraAdsShowClick(const std::string& placementId) = 0;
    virtual void OnVendraAdsShowComplete(const std::string& placementId,
                                         VendraAdsShowCompletionState state) = 0;
};

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};
struct BannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

class VendraAdsNetwork {
public:
    virtual ~VendraAdsNetwork() = default;

    virtual void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                            VendraAdsInitializationListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    // True when the placement has a loaded ad that can be shown now.
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Load(const std::string& placementId, VendraAdsLoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, VendraAdsShowListener* listener) = 0;

    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void LoadBanner(const std::string& placementId, BannerLoadOptions options) = 0;
    virtual void ShowBanner(const std::string& placementId, BannerOptions options) = 0;
    // Hides the banner; it stays loaded unless `destroy` is set.
    virtual void HideBanner(bool destroy = false) = 0;

    // A listener that goes away (its component is destroyed) gets no further calls.
    virtual void ForgetListener(const void* listener) = 0;
};

}  // namespace engine
