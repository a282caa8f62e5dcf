/*
 * Checks that a scene's file exists before asking the SceneManager for it, so a wrong name is
 * logged and the current scene keeps running.
 */
#include "game/core/scene_switch.h"

#include <exception>

#include "platform/core/log.h"

namespace {
void LogMissing(const std::string& sceneName) {
    engine::Log("scene \"" + sceneName + "\" is not in this build (no scenes/" + sceneName +
                ".json); staying here");
}
}  // namespace

bool SceneSwitch::Exists(const std::string& sceneName) {
    try {
        // The empty name is ruled out first, before the assets are asked.
        return !sceneName.empty() && engine::Assets::Exists("scenes/" + sceneName + ".json");
    } catch (const std::exception&) {
        return false;  // a name that climbs out of the assets folder is no scene of ours
    }
}

bool SceneSwitch::Load(const std::string& sceneName) {
    if (!Exists(sceneName)) {
        LogMissing(sceneName);
        return false;
    }
    engine::SceneManager::LoadScene(sceneName);
    return true;
}

bool SceneSwitch::ReloadCurrent() {
    const engine::Scene& scene = engine::SceneManager::GetActiveScene();
    // A scene with a negative build index has no entry in the build list, so its own name is used.
    std::string name =
        scene.buildIndex >= 0 ? engine::SceneManager::SceneNameAt(scene.buildIndex) : scene.name;
    return Load(name);
}

std::shared_ptr<engine::AsyncOperation> SceneSwitch::LoadAsync(const std::string& sceneName) {
    if (!Exists(sceneName)) {
        LogMissing(sceneName);
        // Callers must check for null before using the operation.
        return nullptr;
    }
    return engine::SceneManager::LoadSceneAsync(sceneName);
}
