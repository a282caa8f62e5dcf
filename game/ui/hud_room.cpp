/*
 * Measures the HUD for code that places pieces each frame: PiecesShowing collects visible
 * rectangles in canvas units, and Covered sums a candidate box's overlap with them.
 */
#include "game/ui/hud_room.h"

#include <algorithm>

namespace hud_room {

std::vector<engine::Rect> PiecesShowing(const std::vector<engine::Handle<engine::GameObject>>& roots,
                                        const engine::Rect& frame, float scale) {
    std::vector<engine::Rect> out;
    for (const auto& handle : roots) {
        const engine::GameObject* root = handle.Get();
        if (!root || !root->activeInHierarchy()) continue;
        for (engine::Transform* t : root->transform()->children()) {
            engine::GameObject* o = t->gameObject();
            const auto* r = o->GetComponent<engine::RectTransform>();
            // Differing anchors mean a stretched layer, which would count as covering everything
            // beneath it.
            if (!o->activeInHierarchy() || !r || r->anchorMin != r->anchorMax || r->placedByCode) continue;
            const engine::Rect s = r->screenRect();
            // At scale 2 with frame.x 100, a piece at pixel x 300, 80 wide, becomes x 100, width
            // 40.
            out.push_back(
                {(s.x - frame.x) / scale, (s.y - frame.y) / scale, s.width / scale, s.height / scale});
        }
    }
    return out;
}

float OverlapArea(const engine::Rect& box, const engine::Rect& other) {
    const float w = std::min(box.x + box.width, other.x + other.width) - std::max(box.x, other.x);
    const float h = std::min(box.y + box.height, other.y + other.height) - std::max(box.y, other.y);
    // Both sides need testing, since two negative gaps would multiply into a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

float Covered(const engine::Rect& box, const std::vector<engine::Rect>& taken) {
    float area = 0;
    // Ground where taken pieces overlap counts once per piece.
    for (const engine::Rect& r : taken) area += OverlapArea(box, r);
    return area;
}

}  // namespace hud_room
