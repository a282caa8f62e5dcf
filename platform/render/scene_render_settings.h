// Puts a scene's fog, ambient light and sky into RenderSettings when the scene wakes, so
// scene files set them as data.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/render/render_settings.h"

namespace engine {

class SceneRenderSettings final : public Component {
    SAURHUNT_COMPONENT(SceneRenderSettings)
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1};
    std::shared_ptr<Material> skybox;

    void Awake() override;
    // Writes the fields into RenderSettings (Awake does this once).
    void Apply() const;

private:
    // Reflected operations take non-const members.
    void ApplyNow();
};

}  // namespace engine
