// Errors in data files and the context a field decoder works in (file, object path, field).
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// An error in a data file: names the file, the object path and the field.
class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& objectPath, const std::string& field,
              const std::string& message);
};

// What a field decoder needs: where it is (for error messages) and how to resolve object
// paths once every object of the file exists.
class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string field;
    // The root of the tree being loaded; paths starting with "./" are relative to it.
    GameObject* root = nullptr;
    // The scene being built: its roots are searched first, before it is loaded.
    Scene* scene = nullptr;

    [[noreturn]] void Fail(const std::string& message) const;
    // Runs `fn` after every object of the file has been created (references need that).
    void Defer(std::function<void(LoadContext&)> fn);
    // Resolves an object path: "/A/B" from a scene root, "./B" from the loaded tree's root,
    // "." for the root itself. Fails (with context) when nothing is there.
    GameObject* Resolve(const std::string& path);
    void RunDeferred();

private:
    std::vector<std::pair<LoadContext, std::function<void(LoadContext&)>>> deferred_;
};

}  // namespace engine
