/*
 * Works out what a UI element needs from its ancestors, the canvas it belongs to and its final
 * colour, by looking them up on each call, so reparenting needs no cache update.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace engine {

// Pure virtual, yet derived destructors still call it, so it needs this body.
Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // Does not stop at the first match, so the outermost canvas wins.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = FindExact<Canvas>(*t->gameObject())) found = c;
    return found;
}

Color Graphic::DrawColor() const {
    Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    c.a *= CanvasGroupsOver(*gameObject()).alpha;
    return c;
}

SAURHUNT_REFLECT(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Computed("drawColor", [](const Graphic& g) { return Codec<Color>::Encode(g.DrawColor()); });
}

}  // namespace engine
