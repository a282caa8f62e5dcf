// Scenes and scene loading (the assets folder and templates are in asset.h, the builder
// that turns their JSON into objects in scene_builder.h).
//
// Scenes are JSON files under assets/scenes/<Name>.json; assets/scenes/build.json lists them
// in build order (the build index). A plain load takes effect at the end of the frame; an
// asynchronous load reads and builds the new scene over several frames (progress 0..1), then
// replaces the old one at the end of the frame in which it is done. Objects marked with
// DontDestroyOnLoad live in a persistent scene that is never unloaded.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace engine {

class GameObject;

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    std::string file;
    bool isLoaded = false;
    bool persistent = false;  // the scene of objects that survive loads

    // Root objects in sibling order.
    std::vector<GameObject*> roots;

    int rootCount() const { return static_cast<int>(roots.size()); }
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    std::string sceneName() const { return sceneName_; }

private:
    friend class World;
    float progress_ = 0;
    bool done_ = false;
    std::string sceneName_;
};

namespace SceneManager {
// Loads a scene by name or build index at the end of this frame, replacing the loaded ones.
void LoadScene(const std::string& name);
void LoadScene(int buildIndex);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
Scene& GetActiveScene();
int sceneCountInBuildSettings();
// Name of the scene with this build index, or "" when there is none.
std::string SceneNameAt(int buildIndex);
}  // namespace SceneManager

// Copies a template into the active scene at a pose (or the template's own).
GameObject* Instantiate(const Template& prefab);
GameObject* Instantiate(const Template& prefab, const Vector3& position, const Quaternion& rotation);

}  // namespace engine
