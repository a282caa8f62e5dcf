// Scene files, templates and the builder that turns their JSON into live objects.
//
// An object entry:
//   {"name": "Ground", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//    "template": "templates/tree.json",              // optional: start from a template
//    "overrides": {"Child/Path": {entry keys}},      // optional: change template children
//    "components": [{"type": "Class", "enabled": true, "field": value, ...}],
//    "children": [entries]}
#include "platform/core/scene.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

// --- assets ------------------------------------------------------------------------------

namespace {
std::string& RootFolder() {
#ifdef SAURHUNT_ASSETS_DIR
    static std::string root = SAURHUNT_ASSETS_DIR;
#else
    static std::string root = "assets";
#endif
    return root;
}
std::map<std::string, std::shared_ptr<const Template>>& TemplateCache() {
    static std::map<std::string, std::shared_ptr<const Template>> cache;
    return cache;
}
struct BuildList {
    std::string root;
    std::vector<std::string> names;
};
const std::vector<std::string>& BuildNames() {
    static BuildList list;
    if (list.root != Assets::Root()) {
        list.root = Assets::Root();
        list.names.clear();
        if (Assets::Exists("scenes/build.json")) {
            Json j = Assets::ReadJson("scenes/build.json");
            if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
                throw DataError("scenes/build.json", "", "scenes", "expected {\"scenes\": [names]}");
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

const std::string& Assets::Root() {
    return RootFolder();
}
void Assets::SetRoot(const std::string& folder) {
    RootFolder() = folder;
    TemplateCache().clear();
    ClearAssetCache();
}

std::string Assets::FullPath(const std::string& relative) {
    std::filesystem::path p(relative);
    if (p.is_absolute()) throw DataError(relative, "", "", "asset paths are relative to the assets folder");
    for (const auto& part : p)
        if (part == "..") throw DataError(relative, "", "", "asset paths may not leave the assets folder");
    return (std::filesystem::path(Root()) / p).string();
}

bool Assets::Exists(const std::string& relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(relative), ec);
}

Json Assets::ReadJson(const std::string& relative) {
    std::string full = FullPath(relative);
    std::ifstream in(full);
    if (!in) throw DataError(relative, "", "", "cannot open " + full);
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        return Json::parse(buf.str());
    } catch (const Json::parse_error& e) {
        // nlohmann reports "...at line L, column C: ..."; keep that part.
        std::string what = e.what();
        auto at = what.find("at line");
        throw DataError(relative, "", "",
                        "not valid JSON: " + (at == std::string::npos ? what : what.substr(at)));
    }
}

// --- the builder -------------------------------------------------------------------------

class SceneBuilder {
public:
    SceneBuilder(World& world, Scene& scene, LoadContext& ctx)
        : world_(world), scene_(scene), ctx_(ctx), baseFile_(ctx.file) {}

    GameObject* Build(const Json& rawEntry, Transform* parent, const std::string& parentPath) {
        Json entry = Expand(rawEntry, parentPath, 0);
        return BuildExpanded(entry, parent, parentPath);
    }

private:
    static constexpr int kMaxTemplateDepth = 16;
    // Entries copied from a template carry the template's file under this key, so that a
    // fault inside a template names the template and not the scene that places it. Authors
    // cannot write it by accident (it starts with a control character).
    static constexpr const char* kOriginKey = "\x01file";
    // A template entry that the placing file changes names both files in its errors.
    static constexpr const char* kChangedByKey = "\x01changedBy";

    std::string OriginOf(const Json& entry) const {
        return entry.is_object() && entry.contains(kOriginKey) ? entry[kOriginKey].get<std::string>()
                                                               : baseFile_;
    }

    static void MarkOrigin(Json& entry, const std::string& file) {
        if (!entry.is_object()) return;
        if (!entry.contains(kOriginKey)) entry[kOriginKey] = file;
        if (entry.contains("children") && entry["children"].is_array())
            for (Json& child : entry["children"]) MarkOrigin(child, file);
    }

    std::string EntryName(const Json& e) const {
        return e.is_object() && e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>()
                                                                            : "?";
    }

    // Replaces a "template" entry by the template's tree with the entry's changes applied.
    Json Expand(const Json& entry, const std::string& parentPath, int depth) {
        ctx_.objectPath = parentPath + "/" + EntryName(entry);
        ctx_.field.clear();
        ctx_.file = OriginOf(entry);
        if (!entry.is_object()) ctx_.Fail("an object entry must be a JSON object");
        if (!entry.contains("template")) return entry;
        if (depth > kMaxTemplateDepth) ctx_.Fail("templates nest too deep (a template includes itself?)");
        if (!entry["template"].is_string()) {
            ctx_.field = "template";
            ctx_.Fail("expected a template path");
        }
        std::string path = entry["template"].get<std::string>();
        std::shared_ptr<const Template> tpl;
        try {
            tpl = Resources::LoadTemplate(path);
        } catch (const DataError& e) {
            ctx_.field = "template";
            ctx_.Fail(e.what());
        }
        Json tree = tpl->tree;
        MarkOrigin(tree, tpl->file);
        Json base = Expand(tree, parentPath, depth + 1);
        ctx_.file = OriginOf(entry);
        ApplyChanges(base, entry);
        base[kChangedByKey] = OriginOf(entry);
        return base;
    }

    void ApplyChanges(Json& base, const Json& changes) {
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            const std::string& key = it.key();
            if (key == "template" || key == kOriginKey || key == kChangedByKey) continue;
            if (key == "components") {
                if (!it->is_array()) Fail("components", "expected a list of components");
                for (const Json& comp : *it) MergeComponent(base, comp);
            } else if (key == "children") {
                if (!it->is_array()) Fail("children", "expected a list of objects");
                for (const Json& child : *it) base["children"].push_back(child);
            } else if (key == "overrides") {
                if (!it->is_object()) Fail("overrides", "expected {\"Child/Path\": {changes}}");
                for (auto o = it->begin(); o != it->end(); ++o) {
                    Json* target = FindChildEntry(base, o.key());
                    if (!target) Fail("overrides", "the template has no child \"" + o.key() + "\"");
                    if (!o->is_object())
                        Fail("overrides", "changes for \"" + o.key() + "\" must be an object");
                    ApplyChanges(*target, *o);
                    (*target)[kChangedByKey] = ctx_.file;
                }
            } else {
                base[key] = *it;
            }
        }
    }

    static void MergeComponent(Json& base, const Json& comp) {
        if (comp.is_object() && comp.contains("type") && base.contains("components"))
            for (Json& existing : base["components"])
                if (existing.is_object() && existing.value("type", "") == comp["type"]) {
                    existing.merge_patch(comp);
                    return;
                }
        base["components"].push_back(comp);
    }

    static Json* FindChildEntry(Json& entry, std::string_view path) {
        Json* at = &entry;
        while (!path.empty()) {
            size_t slash = path.find('/');
            std::string name(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            Json* next = nullptr;
            if (at->contains("children"))
                for (Json& c : (*at)["children"])
                    if (c.is_object() && c.value("name", "") == name) {
                        next = &c;
                        break;
                    }
            if (!next) return nullptr;
            at = next;
        }
        return at;
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& message) {
        ctx_.field = field;
        ctx_.Fail(message);
    }

    template <class T>
    T Read(const Json& entry, const char* key, T fallback) {
        if (!entry.contains(key)) return fallback;
        ctx_.field = key;
        T v = fallback;
        Codec<T>::Decode(v, entry[key], ctx_);
        return v;
    }

    GameObject* BuildExpanded(const Json& entry, Transform* parent, const std::string& parentPath) {
        static const char* kKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                      "scale", "components", "children", "template", "overrides"};
        std::string name = EntryName(entry);
        std::string path = parentPath + "/" + name;
        ctx_.objectPath = path;
        ctx_.field.clear();
        ctx_.file = OriginOf(entry);
        if (entry.contains(kChangedByKey) && entry[kChangedByKey] != ctx_.file)
            ctx_.file += " (as changed by " + entry[kChangedByKey].get<std::string>() + ")";
        if (!entry.contains("name") || !entry["name"].is_string()) Fail("name", "every object needs a name");
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != kOriginKey && it.key() != kChangedByKey &&
                std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
                Fail(it.key(),
                     "unknown key (objects take name, tag, layer, active, position, rotation, scale, "
                     "components, children, template, overrides)");

        GameObject* go = world_.CreateObject(name, &scene_);
        if (!ctx_.root) ctx_.root = go;
        if (parent) go->transform()->SetParent(parent, false);
        go->tag = Read<std::string>(entry, "tag", "Untagged");
        go->layer = Read<int>(entry, "layer", 0);
        go->activeSelf_ = Read<bool>(entry, "active", true);
        Transform* t = go->transform();
        t->SetLocalPosition(Read<Vector3>(entry, "position", Vector3(0)));
        t->SetLocalEulerAngles(Read<Vector3>(entry, "rotation", Vector3(0)));
        t->SetLocalScale(Read<Vector3>(entry, "scale", Vector3(1)));

        if (entry.contains("components")) {
            if (!entry["components"].is_array()) Fail("components", "expected a list of components");
            for (const Json& comp : entry["components"]) BuildComponent(*go, comp, path);
        }
        if (entry.contains("children")) {
            if (!entry["children"].is_array()) Fail("children", "expected a list of objects");
            for (const Json& child : entry["children"]) Build(child, t, path);
        }
        return go;
    }

    void BuildComponent(GameObject& go, const Json& comp, const std::string& path) {
        ctx_.objectPath = path;
        ctx_.field = "components";
        if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string())
            ctx_.Fail("each component needs a \"type\"");
        std::string typeName = comp["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) ctx_.Fail("unknown component type \"" + typeName + "\"");
        Component* c = nullptr;
        if (type == &Transform::StaticType()) {
            c = go.transform();
        } else {
            if (!type->create) ctx_.Fail("\"" + typeName + "\" is abstract and cannot be placed");
            c = go.AddComponent(*type);
        }
        for (auto it = comp.begin(); it != comp.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            ctx_.field = typeName + "." + key;
            if (key == "enabled") {
                bool on = true;
                Codec<bool>::Decode(on, *it, ctx_);
                c->enabled_ = on;
                continue;
            }
            const FieldInfo* f = type->FindField(key);
            if (!f) ctx_.Fail(typeName + " has no field \"" + key + "\"");
            if (!f->set) ctx_.Fail("the field is read-only");
            f->set(*c, *it, ctx_);
        }
    }

    World& world_;
    Scene& scene_;
    LoadContext& ctx_;
    std::string baseFile_;
};

// --- world: building scenes and trees ------------------------------------------------------

void World::BuildScene(Scene& scene, const Json& data, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    ctx.scene = &scene;
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
        ctx.Fail("a scene file is {\"objects\": [...]}");
    ++suspendActivation_;
    try {
        SceneBuilder builder(*this, scene, ctx);
        for (const Json& entry : data["objects"]) {
            ctx.root = nullptr;
            builder.Build(entry, nullptr, "");
        }
        ctx.root = nullptr;
        ctx.RunDeferred();
    } catch (...) {
        --suspendActivation_;
        for (GameObject* r : std::vector<GameObject*>(scene.roots)) {
            MarkDestroyPending(*r);
            DestroyNow(*r);
        }
        Compact();
        throw;
    }
    --suspendActivation_;
}

GameObject* World::InstantiateTree(const Json& entry, const std::string& file, const Vector3* position,
                                   const Quaternion* rotation, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject()->scene() : ActiveScene();
    LoadContext ctx;
    ctx.file = file;
    ctx.scene = &scene;
    GameObject* go = nullptr;
    ++suspendActivation_;
    try {
        SceneBuilder builder(*this, scene, ctx);
        go = builder.Build(entry, parent, parent ? PathOf(parent->gameObject()) : "");
        if (position) go->transform()->SetPosition(*position);
        if (rotation) go->transform()->SetRotation(*rotation);
        ctx.root = go;
        ctx.RunDeferred();
    } catch (...) {
        --suspendActivation_;
        if (go) {
            MarkDestroyPending(*go);
            DestroyNow(*go);
        }
        throw;
    }
    --suspendActivation_;
    if (scene.isLoaded && go->activeInHierarchy()) ActivateTree(*go);
    return go;
}

namespace {
Json EncodeEntry(const GameObject& go, bool isRoot) {
    Json e = Json::object();
    e["name"] = isRoot ? go.name + "(Clone)" : go.name;
    e["tag"] = go.tag;
    e["layer"] = go.layer;
    e["active"] = go.activeSelf();
    const Transform& t = *go.transform();
    e["position"] = Codec<Vector3>::Encode(t.localPosition());
    e["rotation"] = Codec<Vector3>::Encode(t.localEulerAngles());
    e["scale"] = Codec<Vector3>::Encode(t.localScale());
    Json comps = Json::array();
    for (const auto& c : go.Components()) {
        if (c.get() == go.transform() || c->IsDestroyPending()) continue;
        Json cj = {{"type", c->Type().name}, {"enabled", c->enabled()}};
        for (const FieldInfo* f : c->Type().AllFields())
            if (f->set) cj[f->name] = f->get(*c);
        comps.push_back(cj);
    }
    e["components"] = comps;
    Json children = Json::array();
    for (Transform* child : t.children())
        if (!child->gameObject()->IsDestroyPending())
            children.push_back(EncodeEntry(*child->gameObject(), false));
    e["children"] = children;
    return e;
}
}  // namespace

GameObject* World::Clone(const GameObject* original, const Vector3* position, const Quaternion* rotation) {
    if (!original) return nullptr;
    Json entry;
    {
        RelativePathScope scope(original);
        entry = EncodeEntry(*original, true);
    }
    Vector3 p = position ? *position : original->transform()->position();
    Quaternion r = rotation ? *rotation : original->transform()->rotation();
    return InstantiateTree(entry, "<copy of " + PathOf(original) + ">", &p, &r);
}

void World::AdvanceAsyncLoad() {
    if (!asyncLoad_) return;
    AsyncLoad& a = *asyncLoad_;
    if (!a.parsed) {
        a.data = Assets::ReadJson(a.file);
        a.staging = std::make_unique<Scene>();
        a.staging->name = a.name;
        a.staging->file = a.file;
        for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
            if (SceneManager::SceneNameAt(i) == a.name) a.staging->buildIndex = i;
        a.ctx = std::make_unique<LoadContext>();
        a.ctx->file = a.file;
        a.ctx->scene = a.staging.get();
        if (!a.data.is_object() || !a.data.contains("objects") || !a.data["objects"].is_array())
            a.ctx->Fail("a scene file is {\"objects\": [...]}");
        a.parsed = true;
        a.op->progress_ = 0.1f;
        return;
    }
    // Build the roots in about four slices, one per frame.
    const Json& roots = a.data["objects"];
    size_t total = roots.size();
    size_t slice = std::max<size_t>(1, (total + 3) / 4);
    ++suspendActivation_;
    try {
        SceneBuilder builder(*this, *a.staging, *a.ctx);
        for (size_t n = 0; n < slice && a.nextRoot < total; ++n, ++a.nextRoot) {
            a.ctx->root = nullptr;
            builder.Build(roots[a.nextRoot], nullptr, "");
        }
        if (a.nextRoot >= total) {
            a.ctx->root = nullptr;
            a.ctx->RunDeferred();
        }
    } catch (...) {
        --suspendActivation_;
        asyncLoad_.reset();
        throw;
    }
    --suspendActivation_;
    if (a.nextRoot < total) {
        a.op->progress_ = 0.1f + 0.8f * static_cast<float>(a.nextRoot) / static_cast<float>(total);
        return;
    }
    auto op = a.op;
    auto staging = std::move(a.staging);
    asyncLoad_.reset();
    FinishSceneLoad(std::move(staging));
    op->progress_ = 1.0f;
    op->done_ = true;
}

// --- scene manager -------------------------------------------------------------------------

void SceneManager::LoadScene(const std::string& name) {
    World::Current().RequestSceneLoad(name);
}
void SceneManager::LoadScene(int buildIndex) {
    std::string name = SceneNameAt(buildIndex);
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
    return buildIndex >= 0 && buildIndex < static_cast<int>(names.size()) ? names[buildIndex] : "";
}

// --- resources -----------------------------------------------------------------------------

std::shared_ptr<const Template> Resources::LoadTemplate(const std::string& path) {
    std::string file = path;
    if (file.size() < 5 || file.substr(file.size() - 5) != ".json") file += ".json";
    auto& cache = TemplateCache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    auto tpl = std::make_shared<Template>();
    tpl->file = file;
    tpl->tree = Assets::ReadJson(file);
    if (!tpl->tree.is_object()) throw DataError(file, "", "", "a template is one object entry");
    cache[file] = tpl;
    return tpl;
}

GameObject* Instantiate(const Template& prefab) {
    return World::Current().InstantiateTree(prefab.tree, prefab.file, nullptr, nullptr);
}
GameObject* Instantiate(const Template& prefab, const Vector3& position, const Quaternion& rotation) {
    return World::Current().InstantiateTree(prefab.tree, prefab.file, &position, &rotation);
}

}  // namespace engine
