// The base of every visible UI element (images, texts).
//
// `raycastTarget` makes the element take the pointer: it then blocks whatever lies under it,
// even when fully transparent. The colour a renderer draws is DrawColor(): the element's
// colour, tinted by the button or toggle that uses it as its target graphic, with the alpha
// of the canvas groups above multiplied in.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
    SAURHUNT_COMPONENT(Graphic)
public:
    ~Graphic() override = 0;

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas the element is drawn on, or none.
    Canvas* canvas() const;

    // Set by a Selectable whose target graphic this is (white when none).
    Color tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    // color x tint, with the canvas groups' alpha multiplied into a.
    Color DrawColor() const;

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace engine
