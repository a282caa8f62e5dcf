/*
 * Keeps process-wide state behind static calls. Quit just raises a flag that stays up until
 * ResetQuit, and OpenURL checks the address, records it, then hands it to the opener if one is
 * set, else logs it.
 */
#include "platform/core/application.h"

#include "platform/core/log.h"

namespace engine {
namespace {
bool g_quit = false;
std::vector<std::string> g_urls;
std::function<void(const std::string&)> g_opener;
}  // namespace

void Application::Quit() {
    g_quit = true;
}
bool Application::quitRequested() {
    return g_quit;
}
void Application::ResetQuit() {
    g_quit = false;
}

void Application::OpenURL(const std::string& url) {
    // Only web addresses: anything else (file:, a program name) could make the opener run
    // something on the player's machine.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log("not opening \"" + url + "\": only http and https addresses are opened");
        return;
    }
    // Recorded before the opener is looked at, so openedUrls also lists addresses that were merely
    // logged; refused ones returned above.
    g_urls.push_back(url);
    if (g_opener)
        g_opener(url);
    else
        Log("open URL " + url);
}
const std::vector<std::string>& Application::openedUrls() {
    return g_urls;
}
namespace {
std::function<void()>& SaveWrittenHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void Application::SetSaveWrittenHandler(std::function<void()> handler) {
    SaveWrittenHandler() = std::move(handler);
}

void Application::SaveWritten() {
    // Calling an empty std::function throws, so with no handler set this does nothing.
    if (SaveWrittenHandler()) SaveWrittenHandler()();
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    g_opener = std::move(opener);
}

}  // namespace engine
