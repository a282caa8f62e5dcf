// Plain values the AdMob-side calls take and report: requests, sizes, positions, errors and
// rewards.
#pragma once
#include <string>
#include <vector>

namespace engine {

enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

// Applies to every request made after it is set.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct AdRequest {
    std::vector<std::string> keywords;
};

// Banner sizes in density-independent pixels. A full-width banner spans the screen.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    static AdSize SmartBanner() { return {0, 50, true}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* NameOf(AdPosition position);

enum class ScreenOrientation { Portrait, Landscape };

// The AdMob error codes of a failed load or show.
enum class AdErrorCode { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };
const char* NameOf(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
    std::string domain = "com.google.android.gms.ads";
};

// What the network says the player earned; the game pays its own fixed reward instead.
struct Reward {
    std::string type;
    double amount = 0;
};

// A unit id in the form the AdMob network issues: "ca-app-pub-", sixteen digits, a slash
// and ten digits.
bool IsAdMobUnitId(const std::string& id);

}  // namespace engine
