// Scene management: the build list and loads by name or index.
#include "platform/core/scene.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// Turns scene names and build indexes into load requests on the current World, and places
// templates through it. Index loads first look up the name in a build list that is kept between
// calls and read again when the assets root changes.
struct BuildList {
    std::string root;
    std::vector<std::string> names;
};

const std::vector<std::string>& BuildNames() {
    static BuildList list;
    // The list belongs to one assets root. Without a build file it is empty and the scene count is
    // 0.
    if (list.root != Assets::Root()) {
        list.root = Assets::Root();
        list.names.clear();
        if (Assets::Exists("scenes/build.json")) {
            Json j = Assets::ReadJson("scenes/build.json");
            if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
                throw DataError("scenes/build.json", "", "scenes", "expected {\"scenes\": [names]}");
            // The position in the file is the build index: in ["Menu", "Game"], Game has index 1.
            for (const auto& n : j["scenes"]) {
                if (!n.is_string())
                    throw DataError("scenes/build.json", "", "scenes", "scene names must be strings");
                list.names.push_back(n.get<std::string>());
            }
        }
    }
    return list.names;
}
}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    World::Current().RequestSceneLoad(name);
}
void SceneManager::LoadScene(int buildIndex) {
    std::string name = SceneNameAt(buildIndex);
    // A bad index is logged and requests no load, so the running scene stays.
    if (name.empty()) {
        Log("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return World::Current().RequestSceneLoadAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return LoadSceneAsync(SceneNameAt(buildIndex));
}
Scene& SceneManager::GetActiveScene() {
    return World::Current().ActiveScene();
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildNames().size());
}
std::string SceneManager::SceneNameAt(int buildIndex) {
    const auto& names = BuildNames();
    // Negative values are tested too, since -1 is the buildIndex of a scene outside the list.
    return buildIndex >= 0 && buildIndex < static_cast<int>(names.size()) ? names[buildIndex] : "";
}

// The null pose keeps the template's own position and rotation.
GameObject* Instantiate(const Template& prefab) {
    return World::Current().InstantiateTree(prefab.tree, prefab.file, nullptr, nullptr);
}
GameObject* Instantiate(const Template& prefab, const Vector3& position, const Quaternion& rotation) {
    return World::Current().InstantiateTree(prefab.tree, prefab.file, &position, &rotation);
}

}  // namespace engine
