// The builder that turns scene and template JSON into live objects.
//
// An object entry:
//   {"name": "Ground", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//    "template": "templates/tree.json",              // optional: start from a template
//    "overrides": {"Child/Path": {entry keys}},      // optional: change template children
//    "components": [{"type": "Class", "enabled": true, "field": value, ...}],
//    "children": [entries]}
//
// Data cannot exhaust it: objects nest at most kMaxObjectDepth levels (templates included),
// a template may not place itself anywhere below itself, and templates open at most
// kMaxTemplateDepth levels into each other. Entries are built where they lie; only a
// template's tree is copied, once per placement, so the cost is linear in the data.
#pragma once
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace engine {

class Scene;
class Transform;
class World;

class SceneBuilder {
public:
    static constexpr int kMaxObjectDepth = 256;
    static constexpr int kMaxTemplateDepth = 16;

    SceneBuilder(World& world, Scene& scene, LoadContext& ctx);

    // Builds one entry and everything below it under `parent` (a root when null), with
    // activation held by the caller. Every fault, a JSON library error included, is a
    // DataError naming the file, the object path and the field.
    GameObject* Build(const Json& entry, Transform* parent, const std::string& parentPath);

private:
    GameObject* BuildEntry(const Json& raw, Transform* parent, const std::string& parentPath, int depth);
    GameObject* BuildExpanded(const Json& entry, Transform* parent, const std::string& parentPath, int depth);
    void BuildComponent(GameObject& go, const Json& comp, const std::string& path);
    Json Expand(const Json& entry, const std::string& parentPath);
    void ApplyChanges(Json& base, const Json& changes);
    void Locate(const Json& entry, const std::string& parentPath);
    std::string OriginOf(const Json& entry) const;
    [[noreturn]] void Fail(const std::string& field, const std::string& message);
    template <class T>
    T Read(const Json& entry, const char* key, T fallback);

    World& world_;
    Scene& scene_;
    LoadContext& ctx_;
    std::string baseFile_;
    // The template files opened along the path being built, outermost first.
    std::vector<std::string> openTemplates_;
};

}  // namespace engine
