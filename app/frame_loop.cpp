/*
 * Steps the world between two clock calls until a quit or the frame limit.
 */
#include "app/frame_loop.h"

#include "platform/core/application.h"

namespace saurhunt {

void RunFrames(engine::World& world, long long frames, FrameClock& clock) {
    for (long long f = 0; frames < 0 || f < frames; ++f) {
        if (engine::Application::quitRequested()) return;
        world.Step(clock.FrameTime());
        // Step itself may have requested the quit, so it is asked again.
        bool last = engine::Application::quitRequested() || (frames >= 0 && f + 1 == frames);
        clock.FrameDone(last);
    }
}

}  // namespace saurhunt
