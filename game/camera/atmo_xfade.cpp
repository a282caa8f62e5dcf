/*
 * Fades the sky tint, directional light and scene fog between a bright and a dark set as the
 * player crosses the zone. Start puts the bright set in place, and the trigger handlers record the
 * wanted direction in fadeState before starting a fade. Fade then loops, with Continues deciding
 * whether to go on and Step moving the values. Light intensity alone decides when a fade is
 * finished; the colours and fog follow along.
 */
#include "game/camera/atmo_xfade.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/render/render_settings.h"

using engine::Color;
using engine::RenderSettings;

SAURHUNT_REFLECT(AtmoXfade) {
    t.Field("skyMat", &AtmoXfade::skyMat);
    t.Field("skyBright", &AtmoXfade::skyBright);
    t.Field("skyDark", &AtmoXfade::skyDark);
    t.Field("dirLight", &AtmoXfade::dirLight);
    t.Field("lightBright", &AtmoXfade::lightBright);
    t.Field("lightDark", &AtmoXfade::lightDark);
    t.Field("minLightIntensity", &AtmoXfade::minLightIntensity);
    t.Field("maxLightIntensity", &AtmoXfade::maxLightIntensity);
    t.Field("curIntensity", &AtmoXfade::curIntensity);
    t.Field("useRenderFog", &AtmoXfade::useRenderFog);
    t.Field("fogBright", &AtmoXfade::fogBright);
    t.Field("fogDark", &AtmoXfade::fogDark);
    t.Field("minFog", &AtmoXfade::minFog);
    t.Field("maxFog", &AtmoXfade::maxFog);
    t.Field("fadeState", &AtmoXfade::fadeState);
    t.Field("fadeTime", &AtmoXfade::fadeTime);
    t.Method("FadeDark", &AtmoXfade::FadeDark);
    t.Method("FadeBright", &AtmoXfade::FadeBright);
}

namespace {
constexpr const char* kTint = "_Tint";
}

// The clamp matters because t keeps growing during a fade; past 1 the result would overshoot b.
Color AtmoXfade::ColorStep(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Weights b by s = 3t² - 2t³. From 0.85 to 0.2 at t = 0.25, s is 0.15625 and the result about
// 0.748. At t = 1, s is exactly 1, so the target is reached and a fade can end.
float AtmoXfade::SmoothStep(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = -2 * t * t * t + 3 * t * t;
    return b * s + a * (1 - s);
}

void AtmoXfade::Start() {
    if (skyMat) skyMat->SetColor(kTint, skyBright);
    if (engine::Light* light = dirLight.Get()) light->color = lightBright;
    // RenderSettings is shared, so a zone with useRenderFog off also switches the fog off here.
    RenderSettings::fog = useRenderFog;
    if (useRenderFog) RenderSettings::fogColor = fogBright;
    // Seeded at the bright end, so a bright fade has nothing to do until a dark one has lowered
    // it.
    curIntensity = maxLightIntensity;
}

bool AtmoXfade::IsPlayer(const engine::Collider& other) {
    const engine::PhysicsMaterial* material = other.sharedMaterial();
    return material && material->name == "Player";
}

void AtmoXfade::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    fadeState = FadeState::FadeDark;
    StartCoroutine(FadeDark());
}

void AtmoXfade::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    fadeState = FadeState::FadeBright;
    StartCoroutine(FadeBright());
}

engine::Sequence AtmoXfade::FadeDark() {
    return Fade(FadeState::FadeDark);
}
engine::Sequence AtmoXfade::FadeBright() {
    return Fade(FadeState::FadeBright);
}

// Whoever starts a fade must set fadeState first, or this is false on the first check and nothing
// moves.
bool AtmoXfade::Continues(FadeState wanted) const {
    if (fadeState != wanted) return false;
    return wanted == FadeState::FadeDark ? curIntensity > minLightIntensity
                                         : curIntensity < maxLightIntensity;
}

engine::Sequence AtmoXfade::Fade(FadeState wanted) {
    const bool dark = wanted == FadeState::FadeDark;
    float t = 0.00001f;
    while (Continues(wanted)) {
        // Read each frame, so a target changed meanwhile (a script, the scene) is followed.
        const Targets to{dark ? skyDark : skyBright, dark ? lightDark : lightBright,
                         dark ? fogDark : fogBright, dark ? minLightIntensity : maxLightIntensity,
                         dark ? maxFog : minFog};
        Step(to, t);
        co_await engine::NextFrame();
        // With fadeTime 80, a 0.02 s frame adds 0.00025 to t.
        t += engine::Time::deltaTime / fadeTime;
    }
}

void AtmoXfade::Step(const Targets& to, float t) {
    if (skyMat) skyMat->SetColor(kTint, ColorStep(skyMat->GetColor(kTint), to.sky, t));
    if (engine::Light* light = dirLight.Get()) {
        light->color = ColorStep(light->color, to.light, t);
        // Holds the intensity from before this step, so the loop sees the target reached one step
        // later.
        curIntensity = light->intensity;
        light->intensity = SmoothStep(curIntensity, to.intensity, t);
    } else {
        // Without a light the intensity is followed on its own, so the fade still ends.
        curIntensity = SmoothStep(curIntensity, to.intensity, t);
    }
    if (useRenderFog) {
        RenderSettings::fogColor = ColorStep(RenderSettings::fogColor, to.fog, t);
        RenderSettings::fogDensity = SmoothStep(RenderSettings::fogDensity, to.fogDensity, t);
    }
}
