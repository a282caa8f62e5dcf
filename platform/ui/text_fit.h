// Room for text: the layout that lets the player's text size (Text::sizeScale) grow every
// text without a word cut off or one box drawn over another.
//
// Each frame, before the hit test and before drawing, every root canvas's tree is walked
// with the elements' own fields (RectTransform::fit is worked out afresh, never fed back):
//   - a text that no longer fits its rectangle wraps (when it wraps at all) and its
//     rectangle grows to the lines' height, and wider when one word or an unwrapped line
//     is wider; it grows away from the edge its alignment holds to;
//   - an element grows by what its children need (a button round its label, a row round
//     its caption, a panel round its rows), keeping its margins;
//   - children that lay apart side by side or one above the other are moved apart again,
//     keeping the gaps they had (the rows of a list move down, a neighbour moves right);
//     those pinned to the lower or right half of the screen move up or left instead;
//   - what would then stick out of the screen (or of a panel stretched over it) is moved
//     back inside, and shrunk about its pivot, text and all, when it is larger than the
//     room there is.
// While every text fits, nothing moves. Children that overlap by design (a shadow under its
// label, a frame round its bars) keep overlapping; stretched children follow their parent;
// what code places each frame (RectTransform::placedByCode) stays where it is put.
#pragma once
#include <functional>
#include <vector>

#include "platform/ui/text.h"

namespace engine {

class Canvas;

// The room a text takes on screen, in pixels.
struct TextExtent {
    float width = 0, height = 0;
    int lines = 0;
};

namespace text_fit {

// How a text is measured at a pixel size, wrapped at `wrapWidth` pixels (when it wraps). The
// renderer's fonts give it (render_detail::InstallTextMeasure); without one, nothing is
// laid out and every element keeps its fields' rectangle.
using Measure = std::function<TextExtent(const Text& text, float pixelSize, float wrapWidth)>;
void SetMeasure(Measure measure);
bool HasMeasure();
TextExtent MeasureAt(const Text& text, float pixelSize, float wrapWidth);

// The first `shown` bytes of `text.typing`, its lines broken where the whole text's break:
// a word that will not fit the line once typed starts the next line as soon as it begins.
std::string TypedSoFar(const Text& text, size_t shown);

// Works out RectTransform::fit for every element of a root canvas's tree (one that does not
// follow the text size is left as its fields lay it out).
void LayOut(const Canvas& root);
void LayOut(const std::vector<Canvas*>& roots);

}  // namespace text_fit
}  // namespace engine
