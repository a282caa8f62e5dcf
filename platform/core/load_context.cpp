// Data errors and the load context: deferred reference resolution and path lookups.
#include "platform/core/load_context.h"

#include "platform/core/json_text.h"
#include "platform/core/object_path.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// Joins the parts with ": " and leaves out empty ones together with their separator: "a.json",
// "/A", "hp" and "bad" give "a.json: object /A: field hp: bad". With no file, the text starts at
// the next part.
std::string FormatDataError(const std::string& file, const std::string& objectPath, const std::string& field,
                            const std::string& message) {
    std::string out = file;
    auto add = [&](const std::string& part) { out += (out.empty() ? "" : ": ") + part; };
    if (!objectPath.empty()) add("object " + objectPath);
    if (!field.empty()) add("field " + field);
    add(message);
    return out;
}
}  // namespace

DataError::DataError(const std::string& file, const std::string& objectPath, const std::string& field,
                     const std::string& message)
    : std::runtime_error(FormatDataError(file, objectPath, field, message)) {}

void LoadContext::Fail(const std::string& message) const {
    throw DataError(file, objectPath, field, message);
}

void LoadContext::Defer(std::function<void(LoadContext&)> fn) {
    // The place is saved now because this context may have moved on to another object or field by
    // the time `fn` runs. The members are copied one by one to keep the queue itself out of the
    // entry.
    LoadContext where;
    where.file = file;
    where.objectPath = objectPath;
    where.field = field;
    where.root = root;
    where.scene = scene;
    deferred_.emplace_back(std::move(where), std::move(fn));
}

void LoadContext::RunDeferred() {
    // Deferred work may defer more (arrays of references); run until none is left.
    while (!deferred_.empty()) {
        // The queue is emptied before anything runs, so work added meanwhile forms the next round.
        // If an entry throws, the rest of its batch is dropped.
        auto batch = std::move(deferred_);
        deferred_.clear();
        for (auto& [where, fn] : batch) {
            where.deferred_.clear();
            // `fn` receives its saved context, so whatever it defers lands in that context's own
            // queue and has to be moved over here.
            fn(where);
            for (auto& more : where.deferred_) deferred_.push_back(std::move(more));
        }
    }
}

GameObject* LoadContext::Resolve(const std::string& path) {
    GameObject* found = nullptr;
    if (path == "." && root) {
        found = root;
    } else if (path.rfind("./", 0) == 0 && root) {
        found = WalkPath(root, std::string_view(path).substr(2));
    } else if (!path.empty() && path[0] == '/') {
        // The scene being built first, then the loaded ones.
        std::vector<Scene*> scenes;
        // Its roots win when a loaded scene has the same path; the loop below skips it so it isn't
        // searched twice.
        if (scene) scenes.push_back(scene);
        if (World* w = World::CurrentOrNull())
            for (Scene* s : w->LoadedScenes())
                if (s != scene) scenes.push_back(s);
        found = FindAtPath(scenes, path);
    } else {
        Fail("object path " + Quote(path) + " must start with \"/\" (from a scene root) or \"./\"");
    }
    if (!found) Fail("no object at " + Quote(path));
    return found;
}

}  // namespace engine
