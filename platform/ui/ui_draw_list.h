// The UI as a renderer draws it: every visible graphic in draw order, with what it needs.
#pragma once
#include <vector>

#include "platform/ui/rect_transform.h"

namespace engine {

class Graphic;
class Canvas;

struct UIDrawItem {
    const Graphic* graphic = nullptr;  // an Image or a Text (dynamic_cast to tell); none for the focus frame
    const Canvas* canvas = nullptr;    // the root canvas
    Rect screenRect;                   // pixels, origin lower-left
    Color color;                       // DrawColor(): tint and canvas-group alpha applied
    float scaleFactor = 1;             // screen pixels per canvas unit
    // The outline around the control holding the keyboard / gamepad focus: `screenRect` is
    // the control's rectangle, drawn as a frame `frameWidth` pixels wide just outside it.
    bool focusFrame = false;
    float frameWidth = 0;
};

// Bottom first: canvases by sortingOrder, then hierarchy order. Only enabled graphics on
// active objects under enabled canvases; alpha-0 items are kept (they still block input).
// The focus frame, when a control holds the focus, comes last, over everything.
std::vector<UIDrawItem> CollectUIDrawList();

}  // namespace engine
