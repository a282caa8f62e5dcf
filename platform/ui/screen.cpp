/*
 * Keeps the UI's screen size, insets and covered areas as shared static state; SetSize floors each
 * side at 1.
 */
#include "platform/ui/screen.h"

#include <algorithm>

namespace engine {

int Screen::width = 1280;
int Screen::height = 720;
int Screen::topInset = 0;
int Screen::statusInset = 0;
std::vector<ScreenRect> Screen::covered;

void Screen::SetSize(int newWidth, int newHeight) {
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
}

}  // namespace engine
