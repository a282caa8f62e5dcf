// Object paths: "/Canvas/HUD/AttackButton" from a scene root, "HUD/Bar" below an object.
// Every lookup by path (scene references, GameObject::Find, the script's targets) walks
// through these two functions.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// The object's path from its scene root, e.g. "/Canvas/HUD/AttackButton".
std::string PathOf(const GameObject* object);

// While alive, PathOf writes objects inside `root`'s tree as "./..." (used to copy a tree).
class RelativePathScope {
public:
    explicit RelativePathScope(const GameObject* root);
    ~RelativePathScope();
    RelativePathScope(const RelativePathScope&) = delete;
    RelativePathScope& operator=(const RelativePathScope&) = delete;

private:
    const GameObject* previous_;
};

// The object at `relative` ("Child/Grandchild") below `from`; `from` itself for "". Empty
// parts are skipped and objects being destroyed are not found.
GameObject* WalkPath(GameObject* from, std::string_view relative);

// The first object at `path` ("/Root/Child") in the roots of `scenes`, in order, that
// `accept` takes (every one when it is empty); nullptr when there is none.
GameObject* FindAtPath(const std::vector<Scene*>& scenes, std::string_view path,
                       const std::function<bool(const GameObject&)>& accept = {});

}  // namespace engine
