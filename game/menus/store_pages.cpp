/*
 * Loads the page addresses and stands in front of the platform's opener: Open passes an address on
 * when IsWebAddress accepts it.
 */
#include "game/menus/store_pages.h"

#include "platform/core/application.h"
#include "platform/core/log.h"

SAURHUNT_RECORD_FIELDS(StorePages) {
    t.Field("storePage", &StorePages::storePage);
    t.Field("developerPage", &StorePages::developerPage);
}

const StorePages& StorePages::Settings() {
    // A function-local static: the first call runs the lambda, and later calls return the same
    // record, even after a failed load.
    static const StorePages pages = [] {
        try {
            return engine::LoadRecord<StorePages>(kFile);
        } catch (const std::exception& e) {
            engine::Log(std::string("Store pages unavailable: ") + e.what());
            return StorePages{};
        }
    }();
    return pages;
}

bool StorePages::IsWebAddress(const std::string& url) {
    const auto starts = [&](const char* scheme) { return url.rfind(scheme, 0) == 0; };
    const bool web = (starts("http://") && url.size() > 7) || (starts("https://") && url.size() > 8);
    if (!web) return false;
    // Unsigned, because as signed values bytes from 0x80 up would be negative and fail the
    // comparison with a space.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool StorePages::Open(const std::string& url, const std::string& what) {
    if (!IsWebAddress(url)) {
        engine::Log(url.empty() ? what + ": no address set, nothing opened"
                                : what + ": not an http or https address, nothing opened");
        return false;
    }
    engine::Application::OpenURL(url);
    return true;
}
