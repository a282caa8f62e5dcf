#include "game/flow/prey_pointer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "game/dino/dino_controller.h"
#include "game/flow/game_play_panel.h"
#include "game/ui/hud_room.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

SAURHUNT_REFLECT(PreyPointer) {
    t.Field("arrows", &PreyPointer::arrows);
    t.Field("arrow", &PreyPointer::arrow);
    t.Field("distance", &PreyPointer::distance);
    t.Field("leftMargin", &PreyPointer::leftMargin);
    t.Field("rightMargin", &PreyPointer::rightMargin);
    t.Field("bottomMargin", &PreyPointer::bottomMargin);
    t.Field("topMargin", &PreyPointer::topMargin);
    t.Field("avoid", &PreyPointer::avoid);
}

namespace {

constexpr int kDown = 6;
// Over the prey's feet by this much, so the arrow points at its body, not the ground.
constexpr float kAboveFeet = 2.2f;
// And this many pixels over that point, so it never covers the prey.
constexpr float kAbovePixels = 44;
// The search for a free place: rings this far apart (canvas units), this many places a
// ring, out to this far.
constexpr float kRingStep = 8;
constexpr int kRingPlaces = 16;
constexpr float kFarthestMove = 320;

// The prey's body: the object that carries its animator (a tagged shape may sit below it).
engine::GameObject* PreyBody(engine::GameObject& tagged) {
    if (tagged.GetComponent<engine::Animator>()) return &tagged;
    engine::Animator* a = tagged.GetComponentInParent<engine::Animator>();
    return a ? a->gameObject() : nullptr;
}

int DirectionOf(const engine::Vector2& d) {
    const float turns = std::atan2(d.y, d.x) / (2 * 3.14159265f);
    return (static_cast<int>(std::lround(turns * 8)) % 8 + 8) % 8;
}

}  // namespace

namespace {

bool IsLiving(const engine::GameObject& body, const engine::Animator& anim) {
    return body.activeInHierarchy() && !(anim.HasParameter("Dead") && anim.GetBool("Dead"));
}
bool IsLiving(const engine::GameObject& body) {
    return IsLiving(body, *body.GetComponent<engine::Animator>());
}

// Calls `visit` with the body of every shape tagged "enemy" (a body with several tagged
// shapes comes once per shape), living or not.
template <typename Visit>
void ForEachPreyBody(Visit visit) {
    for (engine::GameObject* tagged : engine::GameObject::FindGameObjectsWithTag("enemy"))
        if (engine::GameObject* body = PreyBody(*tagged)) visit(*body);
}

}  // namespace

std::vector<engine::GameObject*> PreyPointer::LivingPrey() {
    std::vector<engine::GameObject*> out;
    std::set<engine::GameObject*> seen;
    ForEachPreyBody([&](engine::GameObject& body) {
        if (seen.insert(&body).second && IsLiving(body)) out.push_back(&body);
    });
    return out;
}

// Each frame on a level of a thousand prey: the kept bodies' places read, and only a body
// nearer than the best so far looked at further.
const engine::GameObject* PreyPointer::NearestLivingPrey(const engine::Vector3& from, float& howFar) {
    const uint64_t version = engine::World::Current().lookupVersion();
    if (!keptValid_ || keptVersion_ != version) {
        kept_.clear();
        std::set<const engine::GameObject*> seen;
        ForEachPreyBody([&](engine::GameObject& body) {
            if (seen.insert(&body).second)
                kept_.push_back({&body, body.transform(), body.GetComponent<engine::Animator>()});
        });
        keptVersion_ = version;
        keptValid_ = true;
    }
    const engine::GameObject* nearest = nullptr;
    howFar = std::numeric_limits<float>::max();
    for (const KeptPrey& prey : kept_) {
        const float d = glm::distance(from, prey.place->position());
        if (d >= howFar || !IsLiving(*prey.body, *prey.animator)) continue;
        howFar = d;
        nearest = prey.body;
    }
    return nearest;
}

PreyPointer::Placement PreyPointer::Place(const engine::Vector3& screen, const engine::Vector2& size,
                                          const engine::Vector2& lo, const engine::Vector2& hi) {
    Placement p;
    const bool inFront = screen.z > 0;
    if (inFront && screen.x >= 0 && screen.x <= size.x && screen.y >= 0 && screen.y <= size.y) {
        p.onScreen = true;
        p.direction = kDown;
        p.at = {screen.x, std::min(screen.y + kAbovePixels, size.y - kAbovePixels)};
        return p;
    }
    const engine::Vector2 centre = size * 0.5f;
    // Behind the camera the projection comes out mirrored through the centre.
    engine::Vector2 d = engine::Vector2(screen.x, screen.y) - centre;
    if (!inFront) d = -d;
    // At the camera's own place (or a projection of nothing) it points down, toward the dinosaur.
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !(std::abs(d.x) > 1e-3f || std::abs(d.y) > 1e-3f))
        d = {0, -1};
    // Along d from the screen's centre to its edge, then into the frame: the arrow's place
    // along the frame follows the direction (a flat frame on a short screen included).
    const engine::Vector2 half = centre;
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : std::numeric_limits<float>::max();
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : std::numeric_limits<float>::max();
    p.at = glm::clamp(centre + d * std::min(tx, ty), lo, hi);
    p.direction = DirectionOf(d);
    return p;
}

engine::Vector2 PreyPointer::Clear(const engine::Vector2& at, const engine::Rect& extent,
                                   const engine::Vector2& lo, const engine::Vector2& hi,
                                   const std::vector<engine::Rect>& taken) {
    auto covered = [&](const engine::Vector2& c) {
        return hud_room::Covered({c.x + extent.x, c.y + extent.y, extent.width, extent.height}, taken);
    };
    const engine::Vector2 start = glm::clamp(at, lo, hi);
    engine::Vector2 best = start;
    float least = covered(start);
    // Ring by ring outward, so the first free place found is about the nearest.
    for (float r = kRingStep; least > 0 && r <= kFarthestMove; r += kRingStep) {
        for (int i = 0; i < kRingPlaces; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kRingPlaces;
            const engine::Vector2 c =
                glm::clamp(start + r * engine::Vector2(std::cos(angle), std::sin(angle)), lo, hi);
            const float area = covered(c);
            if (area < least) least = area, best = c;
            if (area <= 0) return c;
        }
    }
    return best;
}

engine::Rect PreyPointer::Extent() const {
    const auto* own = GetComponent<engine::RectTransform>();
    const engine::Vector2 size = own ? own->sizeDelta : engine::Vector2(0);
    engine::Vector2 lo = -size * 0.5f, hi = size * 0.5f;
    // The distance's box hangs from the arrow's rectangle by its anchor.
    const engine::Text* label = distance.Get();
    const engine::Transform* box = label ? label->transform()->parent() : nullptr;
    if (const auto* r = box ? box->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
        const engine::Vector2 centre =
            (r->anchorMin - 0.5f) * size + r->anchoredPosition + (0.5f - r->pivot) * r->sizeDelta;
        lo = glm::min(lo, centre - r->sizeDelta * 0.5f);
        hi = glm::max(hi, centre + r->sizeDelta * 0.5f);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void PreyPointer::Show(bool on) {
    for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(on);
}

void PreyPointer::LateUpdate() {
    const DinoController* dino = engine::FindObjectOfType<DinoController>();
    const engine::Camera* camera = engine::Camera::main();
    auto* rect = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    const engine::Transform* parent = transform()->parent();
    const auto* area = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!dino || !camera || !canvas || !area || GamePlayPanel::LevelIsComplete || GamePlayPanel::GameOver) {
        Show(false);
        return;
    }
    const engine::Vector3 from = dino->transform()->position();
    float best = 0;
    const engine::GameObject* nearest = NearestLivingPrey(from, best);
    if (!nearest) {
        Show(false);
        return;
    }
    const float scale = std::max(canvas->scaleFactor(), 1e-3f);
    const engine::Vector3 target = nearest->transform()->position() + engine::Vector3(0, kAboveFeet, 0);
    const engine::Vector2 screenSize(static_cast<float>(camera->pixelWidth()),
                                     static_cast<float>(camera->pixelHeight()));
    // The arrow is placed from its parent's lower left corner (its anchor).
    const engine::Rect hud = area->screenRect();
    const engine::Vector2 lo = hud.min() + engine::Vector2(leftMargin, bottomMargin) * scale;
    const engine::Vector2 hi = hud.max() - engine::Vector2(rightMargin, topMargin) * scale;
    const Placement p = Place(camera->WorldToScreenPoint(target), screenSize, lo, glm::max(hi, lo));
    // Then, in canvas units from the HUD's lower left, off the HUD's bars, buttons and panels.
    rect->anchoredPosition =
        Clear((p.at - hud.min()) / scale, Extent(), (lo - hud.min()) / scale,
              (glm::max(hi, lo) - hud.min()) / scale, hud_room::PiecesShowing(avoid, hud, scale));
    if (engine::Image* a = arrow.Get(); a && !arrows.empty())
        a->sprite = arrows[static_cast<size_t>(p.direction) % arrows.size()];
    if (engine::Text* t = distance.Get())
        t->text = std::to_string(static_cast<int>(std::lround(best))) + " m";
    Show(true);
}
