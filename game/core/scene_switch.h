// SceneSwitch: how the game's screens leave for another scene.
//
// A scene that this build does not hold (the menus of a trimmed build, a typo in data) is
// logged in one line and the current scene goes on, rather than ending the run.
#pragma once
#include <memory>
#include <string>

#include "platform/core/scene.h"

class SceneSwitch {
public:
    static bool Exists(const std::string& sceneName);
    // A plain load at the end of this frame; false (after one log line) when there is no
    // such scene.
    static bool Load(const std::string& sceneName);
    // The scene being played, again, by its index in the build (its name when it has none).
    static bool ReloadCurrent();
    // An asynchronous load, or none (after one log line) when there is no such scene.
    static std::shared_ptr<engine::AsyncOperation> LoadAsync(const std::string& sceneName);
};
