// Lights. The renderer lights the world with the brightest enabled directional light (its
// colour x intensity, shining along its object's +z) plus RenderSettings::ambientLight.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace engine {

class RenderSystem;

enum class LightType { Directional };

class Light final : public Component {
    SAURHUNT_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.84f, 1};
    float intensity = 1;

    // Direction the light travels, in world space (its object's forward).
    Vector3 direction() const;
    // The enabled directional light on an active object that the renderer uses (highest
    // intensity; the first enabled on a tie), or none.
    static Light* sun();

    // Listed with the RenderSystem while enabled on an active object.
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    RenderSystem* system_ = nullptr;
};

}  // namespace engine

SAURHUNT_ENUM(engine::LightType, {"Directional", engine::LightType::Directional})
