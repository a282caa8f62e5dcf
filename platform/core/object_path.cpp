// Object paths and the one walker every lookup by path goes through.
#include "platform/core/object_path.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

namespace {
const GameObject* g_relativeRoot = nullptr;
}

// Saves the root in force so scopes can nest; a null root turns relative paths off until the scope
// ends.
RelativePathScope::RelativePathScope(const GameObject* r) : previous_(g_relativeRoot) {
    g_relativeRoot = r;
}
RelativePathScope::~RelativePathScope() {
    g_relativeRoot = previous_;
}

std::string PathOf(const GameObject* object) {
    if (!object) return "";
    std::vector<const GameObject*> chain;
    // Climbs from the object to its scene root, collecting child before parent, so the names are
    // written in reverse. Meeting the relative root ends the climb early: the root itself gives
    // "." and a child B gives "./B".
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        if (g_relativeRoot && t->gameObject() == g_relativeRoot) {
            std::string out = ".";
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "/" + (*it)->name;
            return out;
        }
        chain.push_back(t->gameObject());
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "/" + (*it)->name;
    return out;
}

GameObject* WalkPath(GameObject* from, std::string_view relative) {
    if (!from) return nullptr;
    // Also true for "" and for slashes alone, which name `from` itself.
    if (relative.find_first_not_of('/') == std::string_view::npos) return from;
    Transform* t = from->transform()->Find(relative);
    return t ? t->gameObject() : nullptr;
}

GameObject* FindAtPath(const std::vector<Scene*>& scenes, std::string_view path,
                       const std::function<bool(const GameObject&)>& accept) {
    size_t start = path.find_first_not_of('/');
    if (path.empty() || path[0] != '/' || start == std::string_view::npos) return nullptr;
    std::string_view rest = path.substr(start);
    size_t slash = rest.find('/');
    std::string_view head = rest.substr(0, slash);
    // "/A/B/C" splits into head "A" and tail "B/C"; "/A" has an empty tail, so the walk returns
    // the root.
    std::string_view tail = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    for (Scene* s : scenes)
        for (GameObject* r : s->roots)
            if (!r->IsDestroyPending() && r->name == head)
                if (GameObject* found = WalkPath(r, tail); found && (!accept || accept(*found))) return found;
    return nullptr;
}

}  // namespace engine
