#include "platform/ui/ui_draw_list.h"

#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"

namespace engine {

std::vector<UIDrawItem> CollectUIDrawList() {
    std::vector<UIDrawItem> items;
    auto* es = World::Current().FindSystem<EventSystem>();
    if (!es) return items;
    for (const Canvas* canvas : es->CanvasesInDrawOrder()) {
        float k = canvas->scaleFactor();
        ui_tree::WalkBottomUp(*canvas, [&](const ui_tree::Node& n) {
            for (const auto& c : n.object->Components()) {
                const auto* g = dynamic_cast<const Graphic*>(c.get());
                if (!g || !g->enabled() || g->IsDestroyPending()) continue;
                Color color = g->color;
                Color tint = g->tint();
                color = {color.r * tint.r, color.g * tint.g, color.b * tint.b,
                         color.a * tint.a * n.groups.alpha};
                items.push_back({g, canvas, ui_tree::ToScreen(n.frame.CanvasRect(), k), color, k});
            }
        });
    }
    return items;
}

}  // namespace engine
