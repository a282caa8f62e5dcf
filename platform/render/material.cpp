/*
 * Turns parsed JSON into materials and back, and gives the renderer and game code named access to
 * their colours, floats and textures. LoadAsset reads the file and hands the result to FromJson,
 * which checks each key as it goes and stops at the first bad one. The setters change one map
 * entry and raise version_, so a holder can compare versions to notice a change. The name
 * "_MainTex" is special throughout: it stands for the mainTexture member, not for an entry in
 * textures_.
 */
#include "platform/render/material.h"

#include "platform/core/scene.h"

namespace engine {

namespace {
const char* const kShaders[] = {"Standard", "Unlit", "Skybox", "Terrain"};

bool KnownShader(const std::string& s) {
    for (const char* k : kShaders)
        if (s == k) return true;
    return false;
}
}  // namespace

std::shared_ptr<Material> Material::LoadAsset(const std::string& path) {
    return FromJson(Assets::ReadJson(path), path);
}

// Keys are matched strictly: an unknown one is an error, so a misspelt key can't be silently
// ignored. Keys left out keep the defaults of a new Material, such as the "Standard" shader.
std::shared_ptr<Material> Material::FromJson(const Json& data, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    if (!data.is_object()) ctx.Fail("a material file holds one object {\"shader\", \"colors\", ...}");
    auto m = std::make_shared<Material>();
    for (const auto& [key, value] : data.items()) {
        // Kept up to date before each decode, so that a failure inside a codec names the key being
        // read. Nested entries widen it, as in "colors._Color".
        ctx.field = key;
        if (key == "name") {
            Codec<std::string>::Decode(m->name, value, ctx);
        } else if (key == "shader") {
            Codec<std::string>::Decode(m->shader, value, ctx);
            if (!KnownShader(m->shader))
                ctx.Fail("unknown shader \"" + m->shader + "\" (known: Standard, Unlit, Skybox, Terrain)");
        } else if (key == "colors") {
            if (!value.is_object()) ctx.Fail("expected {\"_Color\": [r, g, b, a], ...}, got " + value.dump());
            for (const auto& [prop, c] : value.items()) {
                ctx.field = "colors." + prop;
                Color col;
                Codec<Color>::Decode(col, c, ctx);
                m->colors_[prop] = col;
            }
        } else if (key == "floats") {
            if (!value.is_object()) ctx.Fail("expected {\"_Name\": number, ...}, got " + value.dump());
            for (const auto& [prop, f] : value.items()) {
                ctx.field = "floats." + prop;
                float v = 0;
                Codec<float>::Decode(v, f, ctx);
                m->floats_[prop] = v;
            }
        } else if (key == "mainTexture") {
            // A null texture means none. ToJson writes null for a material without one, so its
            // output reads back here.
            if (value.is_null()) continue;
            if (!value.is_string()) ctx.Fail("expected a texture path, got " + value.dump());
            try {
                m->mainTexture = LoadAssetCached<Texture2D>(value.get<std::string>());
            } catch (const DataError&) {
                // A DataError already describes the bad data, so it passes through unchanged.
                // Other exceptions are turned into a failure that names this material's file and
                // field.
                throw;
            } catch (const std::exception& e) {
                ctx.Fail(e.what());
            }
        } else {
            ctx.Fail("unknown key (known: name, shader, colors, floats, mainTexture)");
        }
    }
    // Without a name, the file name serves, less its folder and last extension:
    // "assets/materials/dry.grass.json" gives "dry.grass".
    if (m->name.empty()) {
        auto slash = file.find_last_of('/');
        std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
        auto dot = base.rfind('.');
        m->name = dot == std::string::npos ? base : base.substr(0, dot);
    }
    return m;
}

Json Material::ToJson() const {
    Json out = Json::object();
    out["name"] = name;
    out["shader"] = shader;
    Json cols = Json::object();
    for (const auto& [k, c] : colors_) cols[k] = Codec<Color>::Encode(c);
    out["colors"] = cols;
    if (!floats_.empty()) {
        Json fl = Json::object();
        for (const auto& [k, f] : floats_) fl[k] = Codec<float>::Encode(f);
        out["floats"] = fl;
    }
    // The texture is stored as its path, not its pixels, which is the form FromJson loads it from.
    out["mainTexture"] = mainTexture ? Json(mainTexture->path) : Json(nullptr);
    return out;
}

// For "_MainTex" the answer depends on the shader alone, so it can be true while GetTexture
// returns null.
bool Material::HasProperty(const std::string& property) const {
    // Every shader but the sky samples a main texture (white when none is set).
    if (property == "_MainTex") return shader != "Skybox";
    return colors_.count(property) > 0 || floats_.count(property) > 0 || textures_.count(property) > 0;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
}

void Material::SetColor(const std::string& property, const Color& value) {
    colors_[property] = value;
    ++version_;
}

float Material::GetFloat(const std::string& property) const {
    // Looks up with find rather than operator[], which would add an entry for the missing name and
    // make HasProperty true for it.
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
    ++version_;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
    if (property == "_MainTex") return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    if (property == "_MainTex")
        mainTexture = std::move(texture);
    else
        textures_[property] = std::move(texture);
    ++version_;
}

// The property maps are copied, so setting a colour on the clone leaves the source alone, but the
// textures themselves stay shared. The clone counts its version from 1 again, whatever the source
// had reached.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(shader);
    m->name = name;
    m->path = path.empty() ? std::string("(Instance)") : path + " (Instance)";
    m->mainTexture = mainTexture;
    m->colors_ = colors_;
    m->floats_ = floats_;
    m->textures_ = textures_;
    return m;
}

}  // namespace engine
