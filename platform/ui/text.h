// A line or block of text laid out in the element's rectangle.
#pragma once
#include <string>

#include "platform/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text final : public Graphic {
    SAURHUNT_COMPONENT(Text)
public:
    std::string text;
    // A font file under assets/.
    std::string font = "fonts/DejaVuSans.ttf";
    // In canvas units; pixelFontSize() is what the screen shows.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    // Long lines wrap at the rectangle's width; off: they run past it.
    bool wrap = true;
    // While a text is typed letter by letter: the whole of it (`text` holds what is typed so
    // far, from text_fit::TypedSoFar). The layout makes room for the whole text. Not saved.
    std::string typing;

    // What the screen shows: fontSize through the canvas's scale, the player's text size and
    // the layout's shrink of a panel too large for the screen (text_fit.h).
    float pixelFontSize() const;
    // The player's text size and the layout's shrink, without the canvas's scale.
    float drawScale() const;

    // The player's text size, 1 (as authored) to 2, for every Text on a canvas that follows it.
    static float sizeScale;
};

}  // namespace engine
