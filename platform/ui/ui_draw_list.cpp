/*
 * Flattens the event system's canvases into one list of screen-space items; without an event
 * system the list is empty. Text layout must run before the walk, which reads the element frames
 * it adjusts. Items hold raw pointers, so use the list before its graphics or canvases are
 * destroyed.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui_tree.h"

namespace engine {

namespace {
// A warm gold that stands out on the menus' greens and greys.
constexpr Color kFocusFrameColor{1.0f, 0.86f, 0.25f, 1.0f};
}  // namespace

std::vector<UIDrawItem> CollectUIDrawList() {
    std::vector<UIDrawItem> items;
    auto* es = World::Current().FindSystem<EventSystem>();
    if (!es) return items;
    // Texts may have changed since the input phase laid them out.
    text_fit::LayOut(es->CanvasesInDrawOrder());
    for (const Canvas* canvas : es->CanvasesInDrawOrder()) {
        float k = canvas->scaleFactor();
        ui_tree::WalkBottomUp(*canvas, [&](const ui_tree::Node& n) {
            for (const auto& c : n.object->Components()) {
                const auto* g = dynamic_cast<const Graphic*>(c.get());
                if (!g || !g->enabled() || g->IsDestroyPending()) continue;
                Color color = g->color;
                Color tint = g->tint();
                // Channels multiply, so alpha 0.8 with tint 0.5 and group alpha 0.5 gives 0.2.
                color = {color.r * tint.r, color.g * tint.g, color.b * tint.b,
                         color.a * tint.a * n.groups.alpha};
                items.push_back({g, canvas, ui_tree::ToScreen(n.frame.CanvasRect(), k), color, k});
            }
        });
    }
    if (const Selectable* focus = es->Focused()) {
        const auto* rt = focus->GetComponent<RectTransform>();
        // A focused control without a RectTransform or canvas gets no frame.
        const Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (canvas) {
            float k = canvas->scaleFactor();
            UIDrawItem frame{nullptr, canvas, rt->screenRect(), kFocusFrameColor, k};
            frame.focusFrame = true;
            // Five canvas units wide but at least 2 pixels: k = 2 gives 10, k = 0.3 gives 2
            // instead of 1.5.
            frame.frameWidth = std::max(2.0f, 5.0f * k);
            items.push_back(frame);
        }
    }
    return items;
}

}  // namespace engine
