/*
 * Turns ad positions and error codes into text and checks the form of ad unit ids, without asking
 * whether an id exists.
 */
#include "platform/ads/admob_types.h"

#include <cctype>

namespace engine {
namespace {

bool Digits(const std::string& s, size_t from, size_t count) {
    // Tested first so that the loop cannot read past the end of the string.
    if (from + count > s.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

const char* NameOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    // Reached only by a value outside the enum.
    return "?";
}

const char* NameOf(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::InternalError:
            return "INTERNAL_ERROR";
        case AdErrorCode::InvalidRequest:
            return "INVALID_REQUEST";
        case AdErrorCode::NetworkError:
            return "NETWORK_ERROR";
        case AdErrorCode::NoFill:
            return "NO_FILL";
    }
    return "?";
}

bool IsAdMobUnitId(const std::string& id) {
    static const std::string prefix = "ca-app-pub-";
    // The slash sits at index 27, after 11 prefix characters and 16 digits, so a full id has 38
    // characters. The size is compared first, which keeps id[slash] in range.
    const size_t slash = prefix.size() + 16;
    return id.size() == slash + 1 + 10 && id.compare(0, prefix.size(), prefix) == 0 &&
           Digits(id, prefix.size(), 16) && id[slash] == '/' && Digits(id, slash + 1, 10);
}

}  // namespace engine
