// The scene builder, and the World members that build scenes and trees with it: scene
// loads (at once and over frames), template and copy instantiation.
#include "platform/core/scene_builder.h"

#include <algorithm>

#include "platform/core/world.h"

namespace engine {

// --- the builder -------------------------------------------------------------------------

namespace {
// Entries copied from a template carry the template's file under this key, so that a fault
// inside a template names the template and not the scene that places it. Authors cannot
// write it by accident (it starts with a control character).
constexpr const char* kOriginKey = "\x01file";
// A template entry that the placing file changes names both files in its errors.
constexpr const char* kChangedByKey = "\x01changedBy";

// Adds the mark only where there is none, so entries already marked by an inner template keep that
// template's file when an outer one is marked. Components are not marked; they are reported under
// the file of the object that holds them.
void MarkOrigin(Json& entry, const std::string& file) {
    if (!entry.is_object()) return;
    if (!entry.contains(kOriginKey)) entry[kOriginKey] = file;
    if (entry.contains("children") && entry["children"].is_array())
        for (Json& child : entry["children"]) MarkOrigin(child, file);
}

// Gives "?" for a missing or non-string name, because Locate needs a path to report before the
// name itself has been checked.
std::string EntryName(const Json& e) {
    return e.is_object() && e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "?";
}

bool HasName(const Json& entry, std::string_view name) {
    return entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
           entry["name"].get_ref<const std::string&>() == name;
}

// Walks one name per turn: for "HUD/Bar" it looks for "HUD" in the children of `entry`, then for
// "Bar" in the children of that. An empty path gives `entry` itself, and among children with the
// same name the first wins. The pointer leads into `entry`, so adding to a children list on the
// way can invalidate it.
Json* FindChildEntry(Json& entry, std::string_view path) {
    Json* at = &entry;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        Json* next = nullptr;
        if (at->contains("children") && (*at)["children"].is_array())
            for (Json& c : (*at)["children"])
                if (HasName(c, name)) {
                    next = &c;
                    break;
                }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

// Joins the open templates and the one just asked for, e.g. "a.json > b.json > a.json", so that a
// cycle can be read from the message.
std::string Chain(const std::vector<std::string>& files, const std::string& last) {
    std::string out;
    for (const auto& f : files) out += f + " > ";
    return out + last;
}
}  // namespace

// baseFile_ keeps the file the context names now, because Locate overwrites ctx_.file for every
// entry. Entries without an origin mark are reported under it.
SceneBuilder::SceneBuilder(World& world, Scene& scene, LoadContext& ctx)
    : world_(world), scene_(scene), ctx_(ctx), baseFile_(ctx.file) {}

GameObject* SceneBuilder::Build(const Json& entry, Transform* parent, const std::string& parentPath) {
    // An earlier Build that threw can have left names here, which would then look like enclosing
    // templates.
    openTemplates_.clear();
    try {
        return BuildEntry(entry, parent, parentPath, 0);
    } catch (const Json::exception& e) {
        ctx_.Fail(JsonLibraryMessage(e));  // where the builder was when it happened
    }
}

std::string SceneBuilder::OriginOf(const Json& entry) const {
    return entry.is_object() && entry.contains(kOriginKey) ? entry[kOriginKey].get<std::string>() : baseFile_;
}

// Points the error context at an entry. The context is shared by the whole recursion, so it has to
// be called again after any step that located another entry.
void SceneBuilder::Locate(const Json& entry, const std::string& parentPath) {
    ctx_.objectPath = parentPath + "/" + EntryName(entry);
    ctx_.field.clear();
    ctx_.file = OriginOf(entry);
}

void SceneBuilder::Fail(const std::string& field, const std::string& message) {
    ctx_.field = field;
    ctx_.Fail(message);
}

// Gives `fallback` when the key is absent. Otherwise the field is named before decoding, so that a
// decoder's error says which key was wrong.
template <class T>
T SceneBuilder::Read(const Json& entry, const char* key, T fallback) {
    if (!entry.contains(key)) return fallback;
    ctx_.field = key;
    T v = fallback;
    Codec<T>::Decode(v, entry[key], ctx_);
    return v;
}

// Builds one entry and, through BuildExpanded, everything below it. `depth` counts object levels
// only: a template placement stands for one object and adds no level of its own, and the nesting
// of templates has a separate limit in Expand.
GameObject* SceneBuilder::BuildEntry(const Json& raw, Transform* parent, const std::string& parentPath,
                                     int depth) {
    Locate(raw, parentPath);
    if (!raw.is_object()) ctx_.Fail("an object entry must be a JSON object");
    if (depth >= kMaxObjectDepth)
        ctx_.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // Only a template placement makes a new tree; a plain entry is built where it lies.
    size_t opened = openTemplates_.size();
    Json expanded;
    const Json* entry = &raw;
    // "./" paths in a template's tree are relative to that template's root, however deep it
    // is placed; the tree around it takes its own root back afterwards.
    GameObject* enclosingRoot = ctx_.root;
    if (raw.contains("template")) {
        expanded = Expand(raw, parentPath);
        entry = &expanded;
        // With no root set, BuildExpanded takes the first object it creates, which is this
        // template's root.
        ctx_.root = nullptr;
    }
    GameObject* go = BuildExpanded(*entry, parent, parentPath, depth);
    // At the top of a build there is no enclosing root, and the object just built stays the root.
    if (enclosingRoot) ctx_.root = enclosingRoot;
    // Closes the templates this entry opened, so a sibling may place the same template without
    // being taken for a cycle.
    openTemplates_.resize(opened);
    return go;
}

// The template's tree with the placing entry's changes applied. The templates it opens stay
// on openTemplates_ while the caller builds the tree.
Json SceneBuilder::Expand(const Json& entry, const std::string& parentPath) {
    Locate(entry, parentPath);
    if (!entry["template"].is_string()) Fail("template", "expected a template path");
    std::shared_ptr<const Template> tpl;
    try {
        tpl = Resources::LoadTemplate(entry["template"].get<std::string>());
    } catch (const DataError& e) {
        // Reported again from here so that the error names the entry that places the template,
        // with the template's own message inside.
        Fail("template", e.what());
    }
    // The list holds the templates whose trees are being built around this entry as well as those
    // opened by nested Expand calls, so a template that places itself through a child is caught
    // too.
    if (std::find(openTemplates_.begin(), openTemplates_.end(), tpl->file) != openTemplates_.end())
        Fail("template", "a template places itself: " + Chain(openTemplates_, tpl->file));
    if (static_cast<int>(openTemplates_.size()) >= kMaxTemplateDepth)
        Fail("template", "templates nest deeper than " + std::to_string(kMaxTemplateDepth) +
                             " levels: " + Chain(openTemplates_, tpl->file));
    openTemplates_.push_back(tpl->file);
    // A copy, because the loaded template is shared and const while the steps below change the
    // tree.
    Json base = tpl->tree;
    MarkOrigin(base, tpl->file);
    // A template's root may itself place a template. That one is expanded first, so changes stack
    // from the inside out: the innermost tree, then this template's changes, then those of
    // `entry`. The result has no "template" key at its root.
    if (base.contains("template")) base = Expand(base, parentPath);
    // The nested Expand moved the context to the inner template; errors in the changes belong to
    // the placing entry.
    Locate(entry, parentPath);
    ApplyChanges(base, entry);
    base[kChangedByKey] = OriginOf(entry);
    return base;
}

// Lays `changes` over `base`: components merge by type, children are appended, overrides recurse
// into a named child, and any other key replaces the value whole. The JSON library iterates keys
// in sorted order, so "children" are added before "overrides" are looked up, and an override can
// reach a child added by the same entry.
void SceneBuilder::ApplyChanges(Json& base, const Json& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const std::string& key = it.key();
        // The marks of `base` must survive, since they tell which file the entry came from.
        // "template" has already been dealt with by Expand.
        if (key == "template" || key == kOriginKey || key == kChangedByKey) continue;
        if (key == "components") {
            if (!it->is_array()) Fail("components", "expected a list of components");
            if (base.contains("components") && !base["components"].is_array())
                Fail("components", "the template's components are not a list");
            for (const Json& comp : *it) {
                bool merged = false;
                if (comp.is_object() && comp.contains("type") && base.contains("components"))
                    for (Json& existing : base["components"])
                        if (existing.is_object() && existing.contains("type") &&
                            existing["type"] == comp["type"]) {
                            // A merge patch: {"type": "A", "speed": 5} over {"type": "A", "speed":
                            // 3, "size": 2} gives speed 5 and size 2. Arrays are replaced whole,
                            // and a null removes the key, so the field goes back to its default.
                            // Only the first component of the type is changed.
                            existing.merge_patch(comp);
                            merged = true;
                            break;
                        }
                // If the template has no components, the lookup creates a null, which push_back
                // turns into an array.
                if (!merged) base["components"].push_back(comp);
            }
        } else if (key == "children") {
            if (!it->is_array()) Fail("children", "expected a list of objects");
            if (base.contains("children") && !base["children"].is_array())
                Fail("children", "the template's children are not a list");
            for (const Json& child : *it) base["children"].push_back(child);
        } else if (key == "overrides") {
            if (!it->is_object()) Fail("overrides", "expected {\"Child/Path\": {changes}}");
            for (auto o = it->begin(); o != it->end(); ++o) {
                // Template placements among the children are not expanded yet, so the path can
                // reach such a child but not the objects its template will bring.
                Json* target = FindChildEntry(base, o.key());
                if (!target) Fail("overrides", "the template has no child " + Quote(o.key()));
                if (!o->is_object())
                    Fail("overrides", "changes for " + Quote(o.key()) + " must be an object");
                ApplyChanges(*target, *o);
                (*target)[kChangedByKey] = ctx_.file;
            }
        } else {
            // Unknown keys are copied as well; BuildExpanded rejects them later.
            base[key] = *it;
        }
    }
}

// Turns an entry without open template work into an object, with its components and then its
// children. Components come first because they are reported under the ctx_.file set here, and
// building a child moves the context on.
GameObject* SceneBuilder::BuildExpanded(const Json& entry, Transform* parent, const std::string& parentPath,
                                        int depth) {
    static const char* kKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                  "scale", "components", "children", "template", "overrides"};
    std::string path = parentPath + "/" + EntryName(entry);
    Locate(entry, parentPath);
    // Children locate themselves again, so this longer file name lasts only for the object and its
    // components.
    if (entry.contains(kChangedByKey) && entry[kChangedByKey] != ctx_.file)
        ctx_.file += " (as changed by " + entry[kChangedByKey].get<std::string>() + ")";
    if (!entry.contains("name") || !entry["name"].is_string()) Fail("name", "every object needs a name");
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != kOriginKey && it.key() != kChangedByKey &&
            std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
            Fail(it.key(),
                 "unknown key (objects take name, tag, layer, active, position, rotation, scale, "
                 "components, children, template, overrides)");

    GameObject* go = world_.CreateObject(EntryName(entry), &scene_);
    // Set before any component is read, so that "./" paths in its fields have a root to start
    // from.
    if (!ctx_.root) ctx_.root = go;
    // Parented before the pose is read, since position, rotation and scale in the file are local
    // to the parent.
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
        for (const Json& child : entry["children"]) BuildEntry(child, t, path, depth + 1);
    }
    return go;
}

void SceneBuilder::BuildComponent(GameObject& go, const Json& comp, const std::string& path) {
    ctx_.objectPath = path;
    ctx_.field = "components";
    if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string())
        ctx_.Fail("each component needs a \"type\"");
    std::string typeName = comp["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) ctx_.Fail("unknown component type " + Quote(typeName));
    Component* c = nullptr;
    // An object already has its transform, so a Transform entry sets fields on that one instead of
    // adding another.
    if (type == &Transform::StaticType()) {
        c = go.transform();
    } else {
        if (!type->create) ctx_.Fail(Quote(typeName) + " is abstract and cannot be placed");
        c = go.AddComponent(*type);
    }
    // Fields are applied in sorted key order, not in the order they are written in the file.
    for (auto it = comp.begin(); it != comp.end(); ++it)
        if (it.key() != "type") ApplyField(*c, it.key(), *it, ctx_);
}

// --- world: building scenes and trees ------------------------------------------------------

namespace {
// An empty object list passes and gives an empty scene. It must run before the builder, which
// walks the data recursively.
void CheckSceneShape(const Json& data, LoadContext& ctx) {
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
        ctx.Fail("a scene file is {\"objects\": [...]}");
    // Files are checked as they are read; this catches data made in code.
    if (std::vector<JsonStep> steps = FindTooDeep(data); !steps.empty())
        ctx.Fail(TooDeepMessage() + " at " + StepsText(steps));
}
}  // namespace

// Builds all of the scene or nothing: on any error the roots made so far are destroyed and the
// error goes on to the caller.
void World::BuildScene(Scene& scene, const Json& data, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    ctx.scene = &scene;
    CheckSceneShape(data, ctx);
    try {
        ActivationHold hold(*this);
        SceneBuilder builder(*this, scene, ctx);
        for (const Json& entry : data["objects"]) {
            // Each top-level entry starts its own tree for "./" paths.
            ctx.root = nullptr;
            builder.Build(entry, nullptr, "");
        }
        ctx.root = nullptr;
        // Only now does every object of the file exist, so a reference may point to an object
        // listed after the one that holds it.
        ctx.RunDeferred();
    } catch (...) {
        // Loops over a copy, so that roots leaving the scene's list while they are destroyed
        // cannot disturb the iteration.
        for (GameObject* r : std::vector<GameObject*>(scene.roots)) {
            MarkDestroyPending(*r);
            DestroyNow(*r);
        }
        Compact();
        throw;
    }
}

// Builds one tree below `parent`, or as a root of the active scene. A given position or rotation
// is set after the build and so replaces the one in the entry.
GameObject* World::InstantiateTree(const Json& entry, const std::string& file, const Vector3* position,
                                   const Quaternion* rotation, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject()->scene() : ActiveScene();
    LoadContext ctx;
    ctx.file = file;
    ctx.scene = &scene;
    GameObject* go = nullptr;
    try {
        ActivationHold hold(*this);
        SceneBuilder builder(*this, scene, ctx);
        go = builder.Build(entry, parent, parent ? PathOf(parent->gameObject()) : "");
        if (position) go->transform()->SetPosition(*position);
        if (rotation) go->transform()->SetRotation(*rotation);
        ctx.root = go;
        ctx.RunDeferred();
    } catch (...) {
        if (go) {
            MarkDestroyPending(*go);
            DestroyNow(*go);
        }
        throw;
    }
    // Waits until the references are resolved, so nothing is activated with unset ones. In a scene
    // that is not loaded yet, the tree is left inactive here.
    if (scene.isLoaded && go->activeInHierarchy()) ActivateTree(*go);
    return go;
}

namespace {
// Writes a live tree in the format SceneBuilder reads, so that Clone can build it again. Only the
// root's name gets "(Clone)"; names below it stay the same, which keeps paths inside the copy
// valid.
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
        // The transform is left out because its pose is written above as the entry's own keys.
        if (c.get() == go.transform() || c->IsDestroyPending()) continue;
        Json cj = {{"type", c->Type().name}, {"enabled", c->enabled()}};
        // Fields without a setter are skipped, since they could not be applied when the copy is
        // built.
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

// Copies by encoding to JSON and building from that, so the copy holds what the fields can express
// and no other state.
GameObject* World::Clone(const GameObject* original, const Vector3* position, const Quaternion* rotation) {
    if (!original) return nullptr;
    Json entry;
    {
        // Inside this scope, references within the tree are written as "./..." and resolve to the
        // copy's own objects, while references outside it keep their full path. The scope ends
        // before PathOf is used for the label below, which needs the full path.
        RelativePathScope scope(original);
        entry = EncodeEntry(*original, true);
    }
    // The world pose is used because the copy is not placed under the original's parent, where the
    // local pose would have applied.
    Vector3 p = position ? *position : original->transform()->position();
    Quaternion r = rotation ? *rotation : original->transform()->rotation();
    return InstantiateTree(entry, "<copy of " + PathOf(original) + ">", &p, &r);
}

// Does one step of the pending load per call: the first reads and checks the file, later ones
// build a slice of roots each, and the last also resolves references and swaps the scene in. The
// staging scene and its context live in asyncLoad_ between calls.
void World::AdvanceAsyncLoad() {
    if (!asyncLoad_) return;
    AsyncLoad& a = *asyncLoad_;
    if (!a.parsed) {
        a.data = Assets::ReadJson(a.file, JsonLayout::ObjectTree);
        a.staging = std::make_unique<Scene>();
        a.staging->name = a.name;
        a.staging->file = a.file;
        // A scene missing from the build list keeps the index -1.
        for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
            if (SceneManager::SceneNameAt(i) == a.name) a.staging->buildIndex = i;
        a.ctx = std::make_unique<LoadContext>();
        a.ctx->file = a.file;
        a.ctx->scene = a.staging.get();
        CheckSceneShape(a.data, *a.ctx);
        a.parsed = true;
        a.op->progress_ = 0.1f;
        return;
    }
    // Build the roots in about four slices, one per frame.
    const Json& roots = a.data["objects"];
    size_t total = roots.size();
    // Rounded up: 10 roots give slices of 3, 3, 3 and 1, with progress 0.34, 0.58 and 0.82 before
    // the final 1. An empty scene gets a slice of 1, builds nothing and finishes in this call.
    size_t slice = std::max<size_t>(1, (total + 3) / 4);
    try {
        ActivationHold hold(*this);
        SceneBuilder builder(*this, *a.staging, *a.ctx);
        for (size_t n = 0; n < slice && a.nextRoot < total; ++n, ++a.nextRoot) {
            a.ctx->root = nullptr;
            builder.Build(roots[a.nextRoot], nullptr, "");
        }
        // References wait for the last slice, because they may point to roots built in any of
        // them.
        if (a.nextRoot >= total) {
            a.ctx->root = nullptr;
            a.ctx->RunDeferred();
        }
    } catch (...) {
        // This also ends the life of `a`, so nothing after it may use that reference.
        asyncLoad_.reset();
        throw;
    }
    if (a.nextRoot < total) {
        a.op->progress_ = 0.1f + 0.8f * static_cast<float>(a.nextRoot) / static_cast<float>(total);
        return;
    }
    // Both are taken out first because `a` refers into asyncLoad_. The reset comes before the
    // scene is finished, so it cannot wipe out a load requested during that step.
    auto op = a.op;
    auto staging = std::move(a.staging);
    asyncLoad_.reset();
    FinishSceneLoad(std::move(staging));
    ReleaseLoadingMemory();
    // Set last, so whoever polls the operation sees it done only once the new scene is in place.
    op->progress_ = 1.0f;
    op->done_ = true;
}

}  // namespace engine
