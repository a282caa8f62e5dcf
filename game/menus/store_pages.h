// StorePages: the web addresses the menus open, kept as settings in menus/store_pages.json
// rather than in code. Only http and https addresses are opened, through the platform's
// opener (never a shell); an empty or other address opens nothing and logs one line.
#pragma once
#include <string>

#include "platform/core/record.h"

struct StorePages {
    // The game's own store page (the rating popup's four and five stars).
    std::string storePage;
    // The maker's developer page (more games).
    std::string developerPage;
    SAURHUNT_RECORD(StorePages)

    static inline const std::string kFile = "menus/store_pages.json";

    // Read once; a missing or damaged file logs one line and leaves both addresses empty.
    static const StorePages& Settings();
    // Hands `url` to the platform's opener when it is an http or https address; `what`
    // names the page in the log line of an address that is not opened.
    static bool Open(const std::string& url, const std::string& what);
    static bool IsWebAddress(const std::string& url);
};
