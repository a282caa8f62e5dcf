#include "game/flow/sound_cue_markers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/flow/game_play_panel.h"
#include "game/ui/hud_palette.h"
#include "game/ui/hud_room.h"
#include "platform/core/load_context.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

SAURHUNT_REFLECT(SoundCueMarkers) {
    t.Field("chevrons", &SoundCueMarkers::chevrons);
    t.Field("icons", &SoundCueMarkers::icons);
    t.Field("roles", &SoundCueMarkers::roles);
    t.Field("markers", &SoundCueMarkers::markers);
    t.Field("avoid", &SoundCueMarkers::avoid);
    t.Field("fadeSeconds", &SoundCueMarkers::fadeSeconds);
    t.Field("edgeMargin", &SoundCueMarkers::edgeMargin);
    t.Field("sideSpan", &SoundCueMarkers::sideSpan);
    t.Field("endSpan", &SoundCueMarkers::endSpan);
    t.Field("farSize", &SoundCueMarkers::farSize);
    t.Field("nearSize", &SoundCueMarkers::nearSize);
}

namespace {

// Seen on screen a little over its feet, so a creature half in view counts as seen.
constexpr float kCueAboveFeet = 1.5f;
// The icon's size as a share of the marker's, and how far inward its centre is.
constexpr float kCueIconShare = 0.62f;
constexpr float kCueIconInward = 0.72f;
// The step of the search along an edge for a free place, in canvas units.
constexpr float kCueSearchStep = 6;

engine::Vector2 CueInward(SoundCueMarkers::Edge edge) {
    switch (edge) {
        case SoundCueMarkers::Right:
            return {-1, 0};
        case SoundCueMarkers::Top:
            return {0, -1};
        case SoundCueMarkers::Left:
            return {1, 0};
        case SoundCueMarkers::Bottom:
            return {0, 1};
    }
    return {0, 1};
}

}  // namespace

float SoundCueMarkers::Range(SoundCues::Kind kind) {
    switch (kind) {
        case SoundCues::Kind::Flee:
            return 45;
        case SoundCues::Kind::Steps:
        case SoundCues::Kind::Attack:
            return 60;
        case SoundCues::Kind::Growl:
            return 80;
    }
    return 60;
}

SoundCueMarkers::Placement SoundCueMarkers::Place(const engine::Vector3& inCamera, const engine::Vector2& lo,
                                                  const engine::Vector2& hi, float sideSpan, float endSpan) {
    // The bearing on the ground: what is above or below the camera is where it stands.
    float x = inCamera.x, z = inCamera.z;
    if (!std::isfinite(x) || !std::isfinite(z)) x = 0, z = -1;
    const float length = std::hypot(x, z);
    const float s = length > 1e-6f ? x / length : 0, c = length > 1e-6f ? z / length : -1;
    // The bearing onto a square: the larger part says the edge, the other the place along it.
    const float big = std::max(std::abs(s), std::abs(c));
    const engine::Vector2 onSquare(s / big, c / big);
    const engine::Vector2 centre = (lo + hi) * 0.5f, half = glm::max((hi - lo) * 0.5f, engine::Vector2(0));
    Placement p;
    if (std::abs(onSquare.x) >= std::abs(onSquare.y)) {
        p.edge = onSquare.x > 0 ? Right : Left;
        p.at = {onSquare.x > 0 ? hi.x : lo.x, centre.y + onSquare.y * sideSpan * half.y};
    } else {
        p.edge = onSquare.y > 0 ? Top : Bottom;
        p.at = {centre.x + onSquare.x * endSpan * half.x, onSquare.y > 0 ? hi.y : lo.y};
    }
    return p;
}

engine::Rect SoundCueMarkers::Box(const Placement& p, float side) {
    // The chevron's square and the icon's, inward of it.
    const engine::Vector2 inward = CueInward(p.edge);
    const float half = side * 0.5f, icon = side * kCueIconShare * 0.5f;
    const engine::Vector2 far = p.at + inward * (side * kCueIconInward);
    const engine::Vector2 lo = glm::min(p.at - engine::Vector2(half), far - engine::Vector2(icon));
    const engine::Vector2 hi = glm::max(p.at + engine::Vector2(half), far + engine::Vector2(icon));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

SoundCueMarkers::Placement SoundCueMarkers::Clear(Placement p, float side, const engine::Vector2& lo,
                                                  const engine::Vector2& hi,
                                                  const std::vector<engine::Rect>& taken) {
    const int along = p.edge == Right || p.edge == Left ? 1 : 0;
    const float from = lo[along], to = std::max(hi[along], from);
    auto covered = [&](const Placement& at) { return hud_room::Covered(Box(at, side), taken); };
    const float start = std::clamp(p.at[along], from, to);
    Placement best = p;
    float least = std::numeric_limits<float>::max();
    // Outward from where the bearing puts it, a step either way at a time; the first free
    // place, or on an edge full of controls the one that covers least.
    for (float offset = 0; offset <= to - from; offset += kCueSearchStep) {
        for (float sign : {1.0f, -1.0f}) {
            const float at = start + sign * offset;
            if (at < from || at > to) continue;
            Placement q = p;
            q.at[along] = at;
            const float area = covered(q);
            if (area <= 0) return q;
            if (area < least) least = area, best = q;
            if (offset == 0) break;
        }
    }
    return best;
}

void SoundCueMarkers::Awake() {
    const HudPalette& table = HudPalette::Get();
    if (roles.size() != SoundCues::kKinds)
        throw engine::DataError(HudPalette::kFile, gameObject()->Path(), "roles",
                                "needs " + std::to_string(SoundCues::kKinds) +
                                    " roles (a prey's run, steps, a growl, a bite), has " +
                                    std::to_string(roles.size()));
    for (const std::string& role : roles) table.RequireRole(role, gameObject()->Path(), "roles");
    // A new level hears nothing of the last one (the game time it was heard in may be
    // within a second still: a lost level's overlay slows time a hundredfold).
    SoundCues::Clear();
    HideAll();
}

SoundCueMarkers::Parts SoundCueMarkers::PartsOf(size_t index) const {
    Parts parts;
    parts.marker = markers[index].Get();
    if (!parts.marker) return parts;
    parts.chevron = parts.marker->GetComponent<engine::Image>();
    parts.rect = parts.marker->GetComponent<engine::RectTransform>();
    if (engine::Transform* icon = parts.marker->transform()->Find("Icon")) {
        parts.icon = icon->gameObject()->GetComponent<engine::Image>();
        parts.iconRect = icon->gameObject()->GetComponent<engine::RectTransform>();
    }
    return parts;
}

void SoundCueMarkers::HideAll() {
    for (const auto& m : markers)
        if (engine::GameObject* o = m.Get(); o && o->activeSelf()) o->SetActive(false);
}

void SoundCueMarkers::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    auto* area = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = area ? area->canvas() : nullptr;
    if (!camera || !canvas || GamePlayPanel::LevelIsComplete || GamePlayPanel::GameOver ||
        !SoundCues::Showing()) {
        HideAll();
        return;
    }
    const double now = engine::Time::time;
    const float fade = std::max(fadeSeconds, 0.05f);
    const float scale = std::max(canvas->scaleFactor(), 1e-3f);
    const engine::Vector2 screen(static_cast<float>(camera->pixelWidth()),
                                 static_cast<float>(camera->pixelHeight()));
    const engine::Transform& eye = *camera->transform();

    struct Shown {
        SoundCues::Cue cue;
        engine::Vector3 inCamera;
        float near = 0;
        float alpha = 0;
    };
    std::vector<Shown> shown;
    for (const SoundCues::Cue& cue : SoundCues::Recent(now, fade)) {
        if (shown.size() >= markers.size()) break;
        const engine::Vector3 at =
            camera->WorldToScreenPoint(cue.where + engine::Vector3(0, kCueAboveFeet, 0));
        const bool inView = at.z > 0 && at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y;
        // What the player sees needs no marker, but for a growl, which has no other sign.
        if (inView && cue.kind != SoundCues::Kind::Growl) continue;
        const engine::Vector3 inCamera = eye.InverseTransformPoint(cue.where);
        const float distance = glm::length(inCamera);
        const float range = Range(cue.kind);
        if (!(distance < range)) continue;
        const float near = 1 - distance / range;
        // Full for the first quarter of the fade, then down to nothing.
        const float age = static_cast<float>(now - cue.heard);
        const float hold = fade * 0.25f;
        const float left = age <= hold ? 1 : std::max(0.0f, 1 - (age - hold) / (fade - hold));
        shown.push_back({cue, inCamera, near, (0.5f + 0.5f * near) * left});
    }

    // In canvas units from the lower left of this (stretched) object's rectangle.
    const engine::Rect frame = area->screenRect();
    const engine::Vector2 size = frame.size() / scale;
    const engine::Vector2 lo(edgeMargin), hi = glm::max(size - engine::Vector2(edgeMargin), lo);
    std::vector<engine::Rect> taken =
        shown.empty() ? std::vector<engine::Rect>{} : hud_room::PiecesShowing(avoid, frame, scale);
    for (size_t i = 0; i < markers.size(); ++i) {
        const Parts parts = PartsOf(i);
        if (!parts.marker) continue;
        if (i >= shown.size()) {
            if (parts.marker->activeSelf()) parts.marker->SetActive(false);
            continue;
        }
        const Shown& s = shown[i];
        const auto kind = static_cast<size_t>(s.cue.kind);
        const float side = farSize + (nearSize - farSize) * s.near;
        const Placement p = Clear(Place(s.inCamera, lo, hi, sideSpan, endSpan), side, lo, hi, taken);
        // The next marker keeps off this one too.
        taken.push_back(Box(p, side));
        engine::Color colour = HudPalette::InForce(roles[kind]);
        colour.a *= s.alpha;
        if (parts.rect) {
            parts.rect->anchoredPosition = p.at;
            parts.rect->sizeDelta = {side, side};
        }
        if (parts.chevron) {
            if (static_cast<size_t>(p.edge) < chevrons.size()) parts.chevron->sprite = chevrons[p.edge];
            parts.chevron->color = colour;
        }
        if (parts.icon) {
            if (kind < icons.size()) parts.icon->sprite = icons[kind];
            parts.icon->color = colour;
        }
        if (parts.iconRect) {
            parts.iconRect->anchoredPosition = CueInward(p.edge) * (side * kCueIconInward);
            parts.iconRect->sizeDelta = engine::Vector2(side * kCueIconShare);
        }
        if (!parts.marker->activeSelf()) parts.marker->SetActive(true);
    }
}
