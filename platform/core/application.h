// App services: quit, opening a web address, and the backend that runs the frames.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct Application {
    // Asks the runner to stop after this frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
    // Opens a web address in the system browser (through the backend's opener when one is
    // set; headless runs only log it). Only http and https addresses are opened.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    // Told after each write of the saved progress or the settings is on disk, for a backend
    // that keeps them further (a browser copies them to its storage: platform/web).
    static void SetSaveWrittenHandler(std::function<void()> handler);
    static void SaveWritten();
    // True when running without a window (tests, bots, the headless runner).
    static inline bool isHeadless = true;
};

}  // namespace engine
