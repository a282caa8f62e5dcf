// The browser calls the page once per displayed frame; a program cannot loop by itself
// there. RunMainLoop hands the page the function that runs one frame and returns at once:
// the caller's state must outlive it (the frame function owns it or is given it).
#pragma once
#include <functional>

namespace engine::web {

// Calls `frame` once per display frame until it returns false; then calls `done` once and
// stops calling. Returns at once.
void RunMainLoop(std::function<bool()> frame, std::function<void()> done);

// Ends the program with `status`: no more frames; the page is told (Module.onExit).
[[noreturn]] void Exit(int status);

}  // namespace engine::web
