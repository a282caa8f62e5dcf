// The one frame loop of every run. A window and a headless run differ only in their
// clock: where a frame's time comes from and what follows a frame (showing it, pacing).
#pragma once
#include "platform/core/world.h"

namespace saurhunt {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // The real time of the frame about to run, in seconds.
    virtual float FrameTime() = 0;
    // After a frame: `last` when no frame follows (a screenshot reads it before it is shown).
    virtual void FrameDone(bool /*last*/) {}
};

// Headless runs: the same frame time every frame, so a script gives the same dump.
class FixedClock final : public FrameClock {
public:
    explicit FixedClock(float dt) : dt_(dt) {}
    float FrameTime() override { return dt_; }

private:
    float dt_;
};

// Steps `world` until the game quits (engine::Application::Quit: a script's quit, the
// window's close button, the game's own quit) or `frames` frames have run (-1: no limit).
void RunFrames(engine::World& world, long long frames, FrameClock& clock);

// One frame of RunFrames, for a caller that is called per frame (the browser): runs frame
// `done` (then counts it) and says whether the run goes on.
bool RunFrame(engine::World& world, long long& done, long long frames, FrameClock& clock);

}  // namespace saurhunt
