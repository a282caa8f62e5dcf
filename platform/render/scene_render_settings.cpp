/*
 * Copies a scene component's look fields over the global RenderSettings, once at Awake and again
 * whenever the reflected "Apply" operation is called. Editing a field alone changes nothing on
 * screen until then.
 */
#include "platform/render/scene_render_settings.h"

namespace engine {

SAURHUNT_REFLECT(SceneRenderSettings) {
    t.Field("fog", &SceneRenderSettings::fog);
    t.Field("fogColor", &SceneRenderSettings::fogColor);
    t.Field("fogDensity", &SceneRenderSettings::fogDensity);
    t.Field("fogMode", &SceneRenderSettings::fogMode);
    t.Field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    t.Field("ambientLight", &SceneRenderSettings::ambientLight);
    t.Field("skybox", &SceneRenderSettings::skybox);
    t.Method("Apply", &SceneRenderSettings::ApplyNow);
}

void SceneRenderSettings::Awake() {
    Apply();
}

void SceneRenderSettings::ApplyNow() {
    Apply();
}

// Replaces all eight values without merging, so the last component applied wins. The quality is
// left alone.
void SceneRenderSettings::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
    // Shares the material, not a copy; a null one clears the previous scene's sky.
    RenderSettings::skybox = skybox;
}

}  // namespace engine
