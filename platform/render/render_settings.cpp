/*
 * Holds the one program-wide set of look settings and also publishes it by name.
 * SceneRenderSettings overwrites everything but the quality when a scene wakes, and ToJson() feeds
 * the render dump. The type table reaches the same variables through getter and setter pairs, so a
 * write by either path shows at the next read.
 */
#include "platform/render/render_settings.h"

namespace engine {

bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1};
// With the squared mode below, a surface 100 units away gives (0.01 x 100)^2 = 1 and keeps
// exp(-1), about 37%, of its own colour.
float RenderSettings::fogDensity = 0.01f;
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
float RenderSettings::fogStartDistance = 0;
float RenderSettings::fogEndDistance = 300;
Color RenderSettings::ambientLight{0.21f, 0.23f, 0.26f, 1};
std::shared_ptr<Material> RenderSettings::skybox;
// Stands only until InitGL, which puts in the device's default while qualityChosen is false.
RenderQuality RenderSettings::quality = RenderQuality::High;
bool RenderSettings::qualityChosen = false;

// Repeats the initial values above, which SceneRenderSettings also has as field defaults, so a
// changed default has to change in all three places.
void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogDensity = 0.01f;
    fogMode = FogMode::ExponentialSquared;
    fogStartDistance = 0;
    fogEndDistance = 300;
    ambientLight = {0.21f, 0.23f, 0.26f, 1};
    skybox.reset();
}

Json RenderSettings::ToJson() {
    Json out = Json::object();
    out["fog"] = fog;
    out["fogColor"] = Codec<Color>::Encode(fogColor);
    out["fogDensity"] = Codec<float>::Encode(fogDensity);
    out["fogMode"] = Codec<FogMode>::Encode(fogMode);
    out["fogStartDistance"] = Codec<float>::Encode(fogStartDistance);
    out["fogEndDistance"] = Codec<float>::Encode(fogEndDistance);
    out["ambientLight"] = Codec<Color>::Encode(ambientLight);
    out["skybox"] = skybox ? Json(skybox->path) : Json(nullptr);
    out["quality"] = Codec<RenderQuality>::Encode(quality);
    // Null means either no skybox or a material without the property; testing the pointer first
    // keeps HasProperty off a null one.
    out["skyboxTint"] = skybox && skybox->HasProperty("_Tint")
                            ? Codec<Color>::Encode(skybox->GetColor("_Tint"))
                            : Json(nullptr);
    return out;
}

namespace {

// RenderSettings is no component, but its values are class-wide signals like any other:
// a type table of statics alone puts them in the dump ("RenderSettings.fog", ...) and lets
// scripts set them.
template <class V>
StaticInfo MakeStatic(const std::string& name, V* variable) {
    // Both lambdas capture the address, not the value, so the variable must outlive the type
    // table, as class statics do.
    return {name, [variable] { return Codec<V>::Encode(*variable); },
            [variable](const Json& j, LoadContext& ctx) { Codec<V>::Decode(*variable, j, ctx); }};
}

const TypeInfo& RenderSettingsType() {
    static TypeInfo info = [] {
        TypeInfo i;
        i.name = "RenderSettings";
        i.statics = {MakeStatic("fog", &RenderSettings::fog),
                     MakeStatic("fogColor", &RenderSettings::fogColor),
                     MakeStatic("fogDensity", &RenderSettings::fogDensity),
                     MakeStatic("fogMode", &RenderSettings::fogMode),
                     MakeStatic("fogStartDistance", &RenderSettings::fogStartDistance),
                     MakeStatic("fogEndDistance", &RenderSettings::fogEndDistance),
                     MakeStatic("ambientLight", &RenderSettings::ambientLight),
                     MakeStatic("skybox", &RenderSettings::skybox),
                     MakeStatic("quality", &RenderSettings::quality)};
        i.statics.push_back({"skyboxTint",
                             [] {
                                 auto& s = RenderSettings::skybox;
                                 return s && s->HasProperty("_Tint")
                                            ? Codec<Color>::Encode(s->GetColor("_Tint"))
                                            : Json(nullptr);
                             },
                             [](const Json& j, LoadContext& ctx) {
                                 if (!RenderSettings::skybox) ctx.Fail("there is no skybox material to tint");
                                 Color c;
                                 Codec<Color>::Decode(c, j, ctx);
                                 // Writes into the shared material itself: other holders of the
                                 // same pointer see the new tint, and Reset() lets go of the
                                 // material without undoing it.
                                 RenderSettings::skybox->SetColor("_Tint", c);
                             }});
        return i;
    }();
    return info;
}

// The bool is there for its initialiser, which registers the table during static initialisation.
const bool registered = [] {
    TypeRegistry::Register(RenderSettingsType());
    return true;
}();

}  // namespace

}  // namespace engine
