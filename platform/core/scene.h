// Scenes, scene loading, templates and resources.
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

// One object tree read from a template file (or a scene entry), ready to be copied.
struct Template {
    std::string file;
    nlohmann::json tree;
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

namespace Assets {
// The folder data is loaded from (default: the build's assets folder).
const std::string& Root();
void SetRoot(const std::string& folder);
// Full path of a file under the assets folder; rejects paths that climb out of it.
std::string FullPath(const std::string& relative);
// Reads and parses a JSON file under the assets folder; throws DataError naming the file.
nlohmann::json ReadJson(const std::string& relative);
bool Exists(const std::string& relative);
}  // namespace Assets

namespace Resources {
// A template by path under assets/ (".json" may be left off); throws DataError on failure.
std::shared_ptr<const Template> LoadTemplate(const std::string& path);
}  // namespace Resources

// Copies a template into the active scene at a pose (or the template's own).
GameObject* Instantiate(const Template& prefab);
GameObject* Instantiate(const Template& prefab, const Vector3& position, const Quaternion& rotation);

}  // namespace engine
