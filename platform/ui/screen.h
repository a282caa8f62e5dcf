// The size of the screen (or window) the UI is laid out on, in pixels.
//
// The window backend writes it whenever the window changes size; headless runs and tests
// keep the default 1280 x 720 or set their own.
#pragma once

#include <vector>

namespace engine {

// Pixels, origin at the lower left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Screen {
    static int width;
    static int height;
    // Pixels along the top edge that something drawn over the game keeps for itself (the
    // ad banners' strip): root canvases lay out below it, unless they use the whole screen.
    // 0 when nothing does.
    static int topInset;
    // Pixels below that strip kept by the status line for the player (that progress is not
    // being saved), which the renderer draws there: root canvases lay out below both.
    static int statusInset;
    // What something drawn over the game covers along the bottom or top edge (an ad's
    // rectangle): the layout that makes room for larger text keeps what it moves or grows
    // clear of these, as the screens keep clear of them as drawn.
    static std::vector<ScreenRect> covered;
    // Sizes below 1 pixel are taken as 1 so that layout never divides by zero.
    static void SetSize(int newWidth, int newHeight);
};

}  // namespace engine
