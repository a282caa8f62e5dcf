/*
 * Loads a material from its JSON file. The path is first completed to a full file name, from which
 * the default name is cut; then each key is checked and stored. The first bad key or value throws,
 * so a half-filled material is never returned.
 */
#include "platform/physics/physics_material.h"

#include "platform/core/scene.h"

namespace engine {

std::shared_ptr<PhysicsMaterial> PhysicsMaterial::LoadAsset(const std::string& path) {
    std::string file = path;
    // "Crate" becomes "physics/Crate.json" in two steps; a path with a slash keeps its folder.
    if (file.find('/') == std::string::npos) file = "physics/" + file;
    // The length test comes first because size() - 5 would wrap around on a shorter string.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    Json j = Assets::ReadJson(file);
    if (!j.is_object()) throw DataError(file, "", "", "expected an object");

    auto m = std::make_shared<PhysicsMaterial>();
    std::string stem = file.substr(file.rfind('/') + 1);
    // The five characters dropped are ".json", which the step above guarantees.
    m->name = stem.substr(0, stem.size() - 5);
    for (const auto& item : j.items()) {
        // Named copies: a lambda cannot capture structured bindings before C++20 in every compiler.
        const std::string& key = item.key();
        const Json& value = item.value();
        auto number = [&](float lo, float hi, const char* range) {
            if (!value.is_number()) throw DataError(file, "", key, "expected a number, got " + value.dump());
            float v = value.get<float>();
            // Both limits are allowed, so a bounciness of exactly 1 loads.
            if (v < lo || v > hi)
                throw DataError(file, "", key, std::string("must be in ") + range + ", got " + value.dump());
            return v;
        };
        if (key == "name") {
            if (!value.is_string() || value.get<std::string>().empty())
                throw DataError(file, "", key, "expected a non-empty name");
            m->name = value.get<std::string>();
        } else if (key == "dynamicFriction") {
            m->dynamicFriction = number(0, 100, "0..100");
        } else if (key == "staticFriction") {
            m->staticFriction = number(0, 100, "0..100");
        } else if (key == "bounciness") {
            m->bounciness = number(0, 1, "0..1");
        } else {
            // Rejecting unknown keys makes a misspelt field fail instead of silently leaving its
            // default.
            throw DataError(file, "", key, "unknown field");
        }
    }
    return m;
}

}  // namespace engine
