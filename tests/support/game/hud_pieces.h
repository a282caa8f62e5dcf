// For tests of what code places on the level's HUD each frame (the prey's arrow, the sound
// cue markers): the HUD's pieces as the layout test takes them, and a creature put where the
// camera sees it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/object_path.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace gametest {

// The children with a rectangle of their own of the dinosaur HUD, the dilophosaurus' and the
// camera's buttons and the in-play screen, as they show (pixels), but for what code places.
inline std::vector<std::pair<std::string, engine::Rect>> HudPieces(engine::World& world) {
    std::vector<std::pair<std::string, engine::Rect>> out;
    for (const char* root : {"/DinoHud", "/Dilo/Controls", "/FollowCamera/ViewControls", "/GameUI/InPlay"}) {
        engine::GameObject* r = engine::FindAtPath(world.LoadedScenes(), root);
        if (!r) continue;
        for (engine::Transform* t : r->transform()->children()) {
            const auto* rect = t->gameObject()->GetComponent<engine::RectTransform>();
            if (!t->gameObject()->activeInHierarchy() || !rect || rect->anchorMin != rect->anchorMax ||
                rect->placedByCode)
                continue;
            out.emplace_back(std::string(root) + "/" + t->gameObject()->name, rect->screenRect());
        }
    }
    return out;
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Puts `creature` on its own height at `right`, `ahead` in the main camera's frame turned
// flat (x right, z ahead).
inline void PutInCameraFrame(engine::GameObject& creature, float right, float ahead) {
    const engine::Transform& eye = *engine::Camera::main()->transform();
    engine::Vector3 forward = eye.forward();
    forward.y = 0;
    forward = glm::normalize(forward);
    const engine::Vector3 side(forward.z, 0, -forward.x);
    engine::Vector3 at = eye.position() + side * right + forward * ahead;
    at.y = creature.transform()->position().y;
    creature.transform()->SetPosition(at);
}

}  // namespace gametest
