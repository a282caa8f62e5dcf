#include "platform/web/web_main_loop.h"

#include <emscripten.h>

#include <memory>

#include "platform/web/web_page.h"

namespace engine::web {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void Tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    // A hidden page is a game in the background: nothing runs until it shows again.
    if (PageHidden()) return;
    // The frames run so far, for the page's frame-rate figure.
    EM_ASM(Module.saurhuntFrames = (Module.saurhuntFrames || 0) + 1);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<Loop> owned(loop);
    if (owned->done) owned->done();
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
    auto* loop = new Loop{std::move(frame), std::move(done)};
    // 0 frames a second: the browser's display rate; no simulated infinite loop, so the
    // caller returns normally and nothing on its stack is relied on.
    emscripten_set_main_loop_arg(Tick, loop, 0, 0);
}

void Exit(int status) {
    emscripten_cancel_main_loop();
    emscripten_force_exit(status);
    __builtin_unreachable();
}

}  // namespace engine::web
