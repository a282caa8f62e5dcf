// Data loaded by path: the assets folder, JSON files in it, and the caches of assets and
// templates (cleared when the folder changes).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/json_text.h"

namespace engine {

// Base of data loaded by path (clips, sprites, controllers...). Cached by path.
struct Asset {
    virtual ~Asset() = default;
    std::string path;
};

// Loads an asset of type A from the assets folder; A provides
// `static std::shared_ptr<A> LoadAsset(const std::string& path)` and throws DataError or
// std::runtime_error on a bad file.
template <class A>
std::shared_ptr<A> LoadAssetCached(const std::string& path);
std::shared_ptr<Asset> FindCachedAsset(const std::string& key);
void CacheAsset(const std::string& key, std::shared_ptr<Asset> asset);
void ClearAssetCache();

// How a JSON file is laid out, so that an error deep inside it names the right place.
enum class JsonLayout {
    Data,        // a data file: places are field paths ("states[2].motion")
    ObjectTree,  // a scene or a template: places are object paths and component fields
};

// `relative` below the folder `root`, with every symbolic link on the way followed: the
// resolved full path, or nothing (and `why`) when the path is absolute, climbs with "..",
// or leads out of `root` (or to a link whose target does not exist) through a link. What
// the path names need not exist yet.
std::optional<std::string> ResolveInside(const std::string& root, const std::string& relative,
                                         std::string& why);

// The whole of a file (any path), read at its size in one piece: no growing buffer holding
// twice a large file while it is read. Nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

namespace Assets {
// The folder data is loaded from (default: the build's assets folder).
const std::string& Root();
void SetRoot(const std::string& folder);
// Full path of a file under the assets folder (links followed); a path that leaves it
// (absolute, "..", or a link to a file or folder outside it) is a DataError.
std::string FullPath(const std::string& relative);
// Reads and parses a JSON file under the assets folder; throws DataError naming the file
// (and, for a value nested too deep, the place) for a missing, unreadable or bad file.
Json ReadJson(const std::string& relative, JsonLayout layout = JsonLayout::Data);
bool Exists(const std::string& relative);
// Drops what the caches hold of one file (a template, or an asset of any kind loaded from
// it), so that its next load reads it again; the rest stays cached.
void Forget(const std::string& relative);
}  // namespace Assets

// One object tree read from a template file (or a scene entry), ready to be copied.
struct Template {
    std::string file;
    Json tree;
};

namespace Resources {
// A template by path under assets/ (".json" may be left off); throws DataError on failure.
std::shared_ptr<const Template> LoadTemplate(const std::string& path);
// Drops the cached templates nothing else holds (a scene load calls it once built), unless
// told to keep them: a program that loads the same scenes over and over (a fuzzer) keeps
// them rather than reading them again each time.
void ReleaseUnusedTemplates();
void KeepTemplatesAfterLoads(bool keep);
}  // namespace Resources

template <class A>
std::shared_ptr<A> LoadAssetCached(const std::string& path) {
    std::string key = std::string(typeid(A).name()) + ":" + path;
    if (auto cached = FindCachedAsset(key)) return std::static_pointer_cast<A>(cached);
    std::shared_ptr<A> loaded = A::LoadAsset(path);
    loaded->path = path;
    CacheAsset(key, loaded);
    return loaded;
}

}  // namespace engine
