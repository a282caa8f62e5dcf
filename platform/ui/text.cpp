/*
 * Works out the size at which text is drawn from its authored size, the canvas, the player's
 * setting and the shrinks that the layout left in each RectTransform's fit. Those shrinks are read
 * at the time of the call, so the result follows the latest layout.
 */
#include "platform/ui/text.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

SAURHUNT_ENUM(engine::TextAnchor, {"UpperLeft", engine::TextAnchor::UpperLeft},
              {"UpperCenter", engine::TextAnchor::UpperCenter},
              {"UpperRight", engine::TextAnchor::UpperRight}, {"MiddleLeft", engine::TextAnchor::MiddleLeft},
              {"MiddleCenter", engine::TextAnchor::MiddleCenter},
              {"MiddleRight", engine::TextAnchor::MiddleRight}, {"LowerLeft", engine::TextAnchor::LowerLeft},
              {"LowerCenter", engine::TextAnchor::LowerCenter},
              {"LowerRight", engine::TextAnchor::LowerRight})
SAURHUNT_ENUM(engine::FontStyle, {"Normal", engine::FontStyle::Normal}, {"Bold", engine::FontStyle::Bold},
              {"Italic", engine::FontStyle::Italic}, {"BoldAndItalic", engine::FontStyle::BoldAndItalic})

namespace engine {

float Text::sizeScale = 1.0f;

float Text::pixelFontSize() const {
    const Canvas* c = canvas();
    return static_cast<float>(fontSize) * (c ? c->scaleFactor() : 1.0f) * drawScale();
}

// A caption's textShrink counts for its own text only, while the panel shrinks multiply from this
// object up to the root. With sizeScale 1.5, textShrink 0.8 and one panel at 0.5 this gives 0.6;
// fontSize 20 on a canvas scaled by 2 then shows at 24 pixels.
float Text::drawScale() const {
    const Canvas* c = canvas();
    float k = c && c->followTextSize ? sizeScale : 1.0f;
    if (const auto* own = FindExact<RectTransform>(*gameObject())) k *= own->fit.textShrink;
    for (const Transform* t = transform(); t; t = t->parent())
        if (const auto* rt = FindExact<RectTransform>(*t->gameObject())) k *= rt->fit.shrink;
    return k;
}

SAURHUNT_REFLECT(Text) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("wrap", &Text::wrap);
    t.Computed("pixelFontSize", [](const Text& x) { return Codec<float>::Encode(x.pixelFontSize()); });
}

}  // namespace engine
