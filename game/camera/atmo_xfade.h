// AtmoXfade: an atmosphere zone (a cave, a dense wood) on an object with a trigger volume.
// When the player's body (a collider whose physics material is named "Player") enters, the
// sky tint, the directional light's colour and intensity and the scene fog fade towards
// their dark values; when it leaves, back towards the bright ones.
//
// Each fade is a timed sequence that steps once a frame, each step moving every value a
// fraction t of the way from where it is now (t grows by frame time / fadeTime), so the
// approach is fast at first and eases off. A trigger event sets `fadeState` first; a running
// fade that finds it changed ends at its next check, so the newest fade takes over from the
// present values.
#pragma once
#include <memory>

#include "game/camera/fade_state.h"
#include "platform/core/world.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

class AtmoXfade : public engine::Component {
    SAURHUNT_COMPONENT(AtmoXfade)
public:
    std::shared_ptr<engine::Material> skyMat;        // the sky material; its "_Tint" fades
    engine::Color skyBright{0.5f, 0.5f, 0.5f, 1};    // sky tint outside the zone
    engine::Color skyDark{0, 0, 0, 1};               // sky tint inside
    engine::Handle<engine::Light> dirLight;          // the scene's directional light
    engine::Color lightBright{0.5f, 0.5f, 0.5f, 1};  // light colour outside
    engine::Color lightDark{0, 0, 0, 1};             // light colour inside
    float minLightIntensity = 0.2f;                  // light intensity inside
    float maxLightIntensity = 0.85f;                 // light intensity outside
    float curIntensity = 0;                          // intensity read by the last fade step
    bool useRenderFog = true;                        // the zone drives the scene fog
    engine::Color fogBright{0.5f, 0.5f, 0.5f, 1};    // fog colour outside
    engine::Color fogDark{0, 0, 0, 1};               // fog colour inside
    float minFog = 0.004f;                           // fog density outside
    float maxFog = 0.02f;                            // fog density inside
    FadeState fadeState = FadeState::FadeBright;     // the fade wanted now
    float fadeTime = 80;                             // seconds that make t grow by 1

    engine::Sequence FadeDark();
    engine::Sequence FadeBright();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The two interpolations of a fade step; t is clamped to [0, 1] first.
    static engine::Color ColorStep(const engine::Color& a, const engine::Color& b, float t);
    static float SmoothStep(float a, float b, float t);

private:
    struct Targets {
        engine::Color sky, light, fog;
        float intensity, fogDensity;
    };
    engine::Sequence Fade(FadeState wanted);
    bool Continues(FadeState wanted) const;
    void Step(const Targets& to, float t);
    static bool IsPlayer(const engine::Collider& other);
};
