/*
 * Advances the world frame by frame; RunFrames just repeats RunFrame, so both share one stopping
 * rule.
 */
#include "app/frame_loop.h"

#include "platform/core/application.h"

namespace saurhunt {

bool RunFrame(engine::World& world, long long& done, long long frames, FrameClock& clock) {
    if ((frames >= 0 && done >= frames) || engine::Application::quitRequested()) return false;
    world.Step(clock.FrameTime());
    ++done;
    // Step may have requested a quit, so ask again; with frames at 3, the third call makes done 3
    // and is last.
    bool last = engine::Application::quitRequested() || (frames >= 0 && done == frames);
    clock.FrameDone(last);
    return true;
}

void RunFrames(engine::World& world, long long frames, FrameClock& clock) {
    long long done = 0;
    while (RunFrame(world, done, frames, clock)) {
    }
}

}  // namespace saurhunt
