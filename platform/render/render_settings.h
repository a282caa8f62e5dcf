// Scene-wide looks: fog, ambient light and the sky material. One set for the whole run;
// a scene sets its own through a SceneRenderSettings component (applied at its Awake).
//
// Fog blends a surface towards fogColor by its distance d from the camera: Linear from
// fogStartDistance to fogEndDistance, Exponential by exp(-density x d), ExponentialSquared
// by exp(-(density x d)^2). The sky is a gradient tinted by the skybox's "_Tint"
// (multiplied, x2 so that a grey tint of 0.5 shows the gradient as it is).
#pragma once
#include <functional>
#include <memory>

#include "platform/core/reflect.h"
#include "platform/render/material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// How much the renderer spends on looks. Low: blob shadows under creatures, no shadow map
// (what a phone starts with); Medium: a 1024 x 1024 shadow map over the near view; High: a
// 2048 x 2048 map reaching further.
enum class RenderQuality { Low, Medium, High };

struct RenderSettings {
    static bool fog;
    static Color fogColor;
    static float fogDensity;
    static FogMode fogMode;
    static float fogStartDistance;
    static float fogEndDistance;
    static Color ambientLight;
    static std::shared_ptr<Material> skybox;
    // The player's pick (the runner's --quality, the F4 key); until one is made, a phone or
    // browser context (OpenGL ES) starts on Low and a desktop on High.
    static RenderQuality quality;
    static bool qualityChosen;
    // Told of a quality the player picked in the game (F4), so the game can keep it.
    static inline std::function<void(RenderQuality)> onQualityPicked;
    static void SetQuality(RenderQuality q) {
        quality = q;
        qualityChosen = true;
    }
    // The quality a device starts with when the player has picked none.
    static RenderQuality DefaultQuality(bool phone) {
        return phone ? RenderQuality::Low : RenderQuality::High;
    }
    // That of the device the renderer started on (a desktop's until one has): what a
    // quality of "auto" goes back to.
    static inline RenderQuality deviceQuality = RenderQuality::High;

    // Back to the defaults (fog off, grey fog, the default sky; the quality is the player's
    // and stays).
    static void Reset();
    // The settings as JSON, for the dump.
    static Json ToJson();
};

}  // namespace engine

SAURHUNT_ENUM(engine::FogMode, {"Linear", engine::FogMode::Linear},
              {"Exponential", engine::FogMode::Exponential},
              {"ExponentialSquared", engine::FogMode::ExponentialSquared})
SAURHUNT_ENUM(engine::RenderQuality, {"Low", engine::RenderQuality::Low},
              {"Medium", engine::RenderQuality::Medium}, {"High", engine::RenderQuality::High})
