// Lights. The renderer lights the world with the brightest enabled directional light (its
// colour x intensity, shining along its object's +z) plus RenderSettings::ambientLight.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace engine {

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
    // intensity; the first in scene order on a tie), or none.
    static Light* sun();
};

}  // namespace engine

SAURHUNT_ENUM(engine::LightType, {"Directional", engine::LightType::Directional})
