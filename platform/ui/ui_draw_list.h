// The UI as a renderer draws it: every visible graphic in draw order, with what it needs.
#pragma once
#include <vector>

#include "platform/ui/rect_transform.h"

namespace engine {

class Graphic;
class Canvas;

struct UIDrawItem {
    const Graphic* graphic = nullptr;  // an Image or a Text (dynamic_cast to tell)
    const Canvas* canvas = nullptr;    // the root canvas
    Rect screenRect;                   // pixels, origin lower-left
    Color color;                       // DrawColor(): tint and canvas-group alpha applied
    float scaleFactor = 1;             // screen pixels per canvas unit
};

// Bottom first: canvases by sortingOrder, then hierarchy order. Only enabled graphics on
// active objects under enabled canvases; alpha-0 items are kept (they still block input).
std::vector<UIDrawItem> CollectUIDrawList();

}  // namespace engine
