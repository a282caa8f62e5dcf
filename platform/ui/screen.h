// The size of the screen (or window) the UI is laid out on, in pixels.
//
// The window backend writes it whenever the window changes size; headless runs and tests
// keep the default 1280 x 720 or set their own.
#pragma once

namespace engine {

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
    // Sizes below 1 pixel are taken as 1 so that layout never divides by zero.
    static void SetSize(int newWidth, int newHeight);
};

}  // namespace engine
