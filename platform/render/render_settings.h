// Scene-wide looks: fog, ambient light and the sky material. One set for the whole run;
// a scene sets its own through a SceneRenderSettings component (applied at its Awake).
//
// Fog blends a surface towards fogColor by its distance d from the camera: Linear from
// fogStartDistance to fogEndDistance, Exponential by exp(-density x d), ExponentialSquared
// by exp(-(density x d)^2). The sky is a gradient tinted by the skybox's "_Tint"
// (multiplied, x2 so that a grey tint of 0.5 shows the gradient as it is).
#pragma once
#include <memory>

#include "platform/core/reflect.h"
#include "platform/render/material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    static bool fog;
    static Color fogColor;
    static float fogDensity;
    static FogMode fogMode;
    static float fogStartDistance;
    static float fogEndDistance;
    static Color ambientLight;
    static std::shared_ptr<Material> skybox;

    // Back to the defaults (fog off, grey fog, the default sky).
    static void Reset();
    // The settings as JSON, for the dump.
    static Json ToJson();
};

}  // namespace engine

SAURHUNT_ENUM(engine::FogMode, {"Linear", engine::FogMode::Linear},
              {"Exponential", engine::FogMode::Exponential},
              {"ExponentialSquared", engine::FogMode::ExponentialSquared})
