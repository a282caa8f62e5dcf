// The size of the screen (or window) the UI is laid out on, in pixels.
//
// The window backend writes it whenever the window changes size; headless runs and tests
// keep the default 1280 x 720 or set their own.
#pragma once

namespace engine {

struct Screen {
    static int width;
    static int height;
    // Sizes below 1 pixel are taken as 1 so that layout never divides by zero.
    static void SetSize(int newWidth, int newHeight);
};

}  // namespace engine
