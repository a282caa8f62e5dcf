// The assets folder, JSON files in it, and the caches of assets and templates.
#include "platform/core/asset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/core/load_context.h"

namespace engine {

// --- the folder and its files ------------------------------------------------------------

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

// Gives "?" for a missing or non-string name instead of throwing, since it runs while another
// error is being described.
std::string EntryName(const Json& entry) {
    return entry.is_object() && entry.contains("name") && entry["name"].is_string()
               ? entry["name"].get<std::string>()
               : "?";
}

// A long object path keeps its first and last names, cut at slashes.
std::string ShortPath(const std::string& path) {
    constexpr size_t kHead = 40, kTail = 80;
    if (path.size() <= kHead + kTail) return path;
    // Searches backwards from index 40 and forwards from 80 characters before the end, so the cuts
    // fall on slashes and the parts cannot overlap. A 200-character path becomes at most 40 + 4 +
    // 80 = 124. With no slash past the leading one in the head, or none in the tail, the path is
    // returned whole.
    size_t headEnd = path.rfind('/', kHead);
    size_t tailStart = path.find('/', path.size() - kTail);
    if (headEnd == 0 || headEnd == std::string::npos || tailStart == std::string::npos) return path;
    return path.substr(0, headEnd) + "/..." + path.substr(tailStart);
}

// The object path and the field that `steps` lead to in a scene or a template: entries are
// followed through "objects" and "children", a component's field is "Type.field...".
std::pair<std::string, std::string> PlaceInObjectTree(const Json& doc, const std::vector<JsonStep>& steps) {
    const Json* at = &doc;
    std::string objectPath;
    size_t i = 0;
    // A list takes two steps: its key, then an index step whose key is empty. For
    // objects[0].children[2].components[1].size, `i` goes from 2 to 4, the component is read at
    // step 5 and the field text starts at step 6.
    auto followsList = [&](const char* key) {
        return i + 1 < steps.size() && steps[i].key == key && steps[i + 1].key.empty();
    };
    if (doc.is_object() && !doc.contains("objects")) {
        objectPath = "/" + EntryName(doc);  // a template's root entry
    } else if (followsList("objects")) {
        at = &doc.at("objects").at(steps[1].index);
        objectPath = "/" + EntryName(*at);
        i = 2;
    } else {
        return {"", StepsText(steps)};
    }
    while (followsList("children")) {
        at = &at->at("children").at(steps[i + 1].index);
        objectPath += "/" + EntryName(*at);
        i += 2;
    }
    // Needs a step beyond the component's index; when the path ends at the component itself, the
    // plain form below is used.
    if (followsList("components") && i + 2 < steps.size()) {
        const Json& comp = at->at("components").at(steps[i + 1].index);
        std::string type = comp.is_object() && comp.contains("type") && comp["type"].is_string()
                               ? comp["type"].get<std::string>()
                               : "?";
        return {ShortPath(objectPath), type + "." + StepsText(steps, i + 2)};
    }
    return {ShortPath(objectPath), StepsText(steps, i)};
}
}  // namespace

const std::string& Assets::Root() {
    return RootFolder();
}
void Assets::SetRoot(const std::string& folder) {
    RootFolder() = folder;
    // Both caches are keyed by relative path, so entries left from the old folder would be
    // returned for files of the new one.
    TemplateCache().clear();
    ClearAssetCache();
}

std::optional<std::string> ResolveInside(const std::string& root, const std::string& relative,
                                         std::string& why) {
    namespace fs = std::filesystem;
    const fs::path p(relative);
    if (p.is_absolute()) {
        why = "is an absolute path";
        return std::nullopt;
    }
    // Refuses ".." anywhere, even in "a/../b", which would end up inside.
    for (const auto& part : p)
        if (part == "..") {
            why = "climbs out with \"..\"";
            return std::nullopt;
        }
    std::error_code ec;
    // The folder itself is resolved once (the assets folder is asked for on every load).
    thread_local std::string lastRoot;
    thread_local fs::path lastBase;
    // Kept per thread until a different root is asked for. A relative root is therefore resolved
    // against the working directory of that first call, and a later change of directory does not
    // move it.
    if (root != lastRoot || lastBase.empty()) {
        lastBase = fs::weakly_canonical(fs::absolute(root, ec), ec);
        if (ec) lastBase = fs::absolute(root, ec).lexically_normal();
        lastRoot = root;
    }
    const fs::path base = lastBase;
    // Resolves the part of the path that exists and appends the rest, so a file about to be
    // created also gets a full path.
    fs::path full = fs::weakly_canonical(base / p, ec);
    if (ec) {
        why = "cannot be resolved (" + ec.message() + ")";
        return std::nullopt;
    }
    // Compares whole path components, not characters: with base /g/assets, the path /g/assets2/x
    // differs at the last base component and is refused, though the text begins the same. A base
    // ending in a slash has an empty last component, which counts as matched. `f` is left at the
    // first component below the base.
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (b != base.end() && !(std::next(b) == base.end() && b->empty())) {
        why = "leads out of its folder through a symbolic link";
        return std::nullopt;
    }
    // Links that exist are resolved by now: one still on the way leads nowhere yet, and
    // writing through it would make a file wherever it points.
    fs::path walk = base;
    for (; f != full.end(); ++f) {
        walk /= *f;
        if (fs::is_symlink(fs::symlink_status(walk, ec))) {
            why = "goes through a symbolic link to nothing";
            return std::nullopt;
        }
    }
    return full.string();
}

std::string Assets::FullPath(const std::string& relative) {
    std::string why;
    // `why` is worded to finish the sentence of the error below.
    std::optional<std::string> full = ResolveInside(Root(), relative, why);
    if (!full)
        throw DataError(relative, "", "",
                        "an asset path must stay inside the assets folder, and this one " + why);
    return *full;
}

bool Assets::Exists(const std::string& relative) {
    std::error_code ec;
    // A missing file or a folder gives false, but a path that leaves the assets folder still
    // throws from FullPath.
    return std::filesystem::is_regular_file(FullPath(relative), ec);
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // The stream was opened at its end, so the position is the file size; a negative one means it
    // could not be told.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // A short read counts as failure. An empty file skips the read and returns an empty vector,
    // which callers can tell from nullopt.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

Json Assets::ReadJson(const std::string& relative, JsonLayout layout) {
    std::string full = FullPath(relative);
    std::ifstream in(full, std::ios::binary);
    if (!in) throw DataError(relative, "", "", "cannot open " + full);
    // Read straight into one string (no second copy of a large scene while it parses).
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw DataError(relative, "", "", "cannot read " + full);
    Json value;
    try {
        value = ParseJsonSyntax(text);
    } catch (const JsonTextError& e) {
        throw DataError(relative, "", "", e.what());
    }
    // No steps means the nesting is within the limit. Otherwise they lead to the offending value,
    // and `layout` decides whether it is named by object and component or by plain field path.
    if (std::vector<JsonStep> steps = FindTooDeep(value); !steps.empty()) {
        auto [objectPath, field] = layout == JsonLayout::ObjectTree
                                       ? PlaceInObjectTree(value, steps)
                                       : std::pair<std::string, std::string>{"", StepsText(steps)};
        throw DataError(relative, objectPath, field, TooDeepMessage());
    }
    return value;
}

// --- templates -----------------------------------------------------------------------------

std::shared_ptr<const Template> Resources::LoadTemplate(const std::string& path) {
    std::string file = path;
    // The extension is added before the lookup, so "ui/menu" and "ui/menu.json" share one cache
    // entry.
    if (file.size() < 5 || file.substr(file.size() - 5) != ".json") file += ".json";
    auto& cache = TemplateCache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    auto tpl = std::make_shared<Template>();
    tpl->file = file;
    tpl->tree = Assets::ReadJson(file, JsonLayout::ObjectTree);
    if (!tpl->tree.is_object()) throw DataError(file, "", "", "a template is one object entry");
    // Stored after reading and checking succeeded: a bad file throws earlier, leaves nothing
    // cached, and is read again on the next call.
    cache[file] = tpl;
    return tpl;
}

namespace {
bool g_keepTemplates = false;
}

void Resources::KeepTemplatesAfterLoads(bool keep) {
    g_keepTemplates = keep;
}

void Resources::ReleaseUnusedTemplates() {
    if (g_keepTemplates) return;
    // A count of 1 means the cache holds the last reference; templates still in use elsewhere stay
    // cached.
    std::erase_if(TemplateCache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

// --- the asset cache -------------------------------------------------------------------------
namespace {
std::map<std::string, std::shared_ptr<Asset>>& AssetCache() {
    static std::map<std::string, std::shared_ptr<Asset>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<Asset> FindCachedAsset(const std::string& key) {
    auto it = AssetCache().find(key);
    return it == AssetCache().end() ? nullptr : it->second;
}
void CacheAsset(const std::string& key, std::shared_ptr<Asset> asset) {
    // Replaces an entry with the same key; holders of the earlier asset keep their own reference
    // to it.
    AssetCache()[key] = std::move(asset);
}
void ClearAssetCache() {
    AssetCache().clear();
}

void Assets::Forget(const std::string& relative) {
    TemplateCache().erase(relative);
    // Asset keys are "type:path".
    const std::string tail = ":" + relative;
    // Matches the end of the key, so one path drops assets of several types. The colon keeps
    // "a.json" from also matching "type:ui/a.json".
    std::erase_if(AssetCache(), [&](const auto& entry) {
        const std::string& key = entry.first;
        // The size test comes first because the unsigned subtraction would wrap for a key shorter
        // than the tail, and compare would throw.
        return key.size() >= tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0;
    });
}

}  // namespace engine
