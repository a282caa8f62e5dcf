// Materials: how a surface looks. Read from JSON files under assets/materials/ (format in
// docs/FORMATS.md): a shader name, named colour properties ("_Color", "_Tint", ...), named
// float properties and a main texture.
//
// A material loaded by path is shared by everyone who names that path (the asset cache), so
// changing it changes every renderer and the sky that use it. A renderer's material() gives
// the renderer its own copy instead (see Renderer).
//
// Shaders the renderer knows: "Standard" (lit, fogged, vertex colour x "_Color" x main
// texture), "Unlit" (no lighting, fogged), "Skybox" (the sky gradient, tinted by "_Tint";
// "_SkyColor" and "_HorizonColor" set the gradient when present), "Terrain" (as Standard,
// but "_Color" tints each vertex only as far as its alpha says: the grass of a terrain
// takes the ground's colour, its dirt and rock keep their own).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/render/texture.h"

namespace engine {

class Material final : public Asset {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    // Throws DataError naming the file and the field on a bad material file.
    static std::shared_ptr<Material> LoadAsset(const std::string& path);
    // Builds a material from already-parsed JSON; `file` names it in errors.
    static std::shared_ptr<Material> FromJson(const Json& data, const std::string& file);
    Json ToJson() const;

    std::string name;
    std::string shader = "Standard";
    std::shared_ptr<Texture2D> mainTexture;

    bool HasProperty(const std::string& property) const;
    // Colour properties; GetColor of a missing one reads white (and logs nothing: the
    // renderer asks for optional ones).
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Color& value);
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    // "_MainTex" is the main texture (the only one drawn); other names are kept for code.
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);

    // The "_Color" property.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }

    // A copy with the same properties, not in the asset cache (path ends in " (Instance)").
    std::shared_ptr<Material> Clone() const;
    // Bumped by every change.
    uint64_t version() const { return version_; }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    uint64_t version_ = 1;
};

}  // namespace engine
