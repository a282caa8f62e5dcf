#include "platform/core/sequence.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

void WaitForSeconds::Arm(SequenceRecord* r, std::coroutine_handle<> h) const {
    r->wait = WaitKind::Seconds;
    r->resumeAt = Time::time + seconds;
    r->resumePoint = h;
}

void WaitForSecondsRealtime::Arm(SequenceRecord* r, std::coroutine_handle<> h) const {
    r->wait = WaitKind::RealSeconds;
    r->resumeAt = Time::unscaledTime + seconds;
    r->resumePoint = h;
}

void NextFrame::Arm(SequenceRecord* r, std::coroutine_handle<> h) const {
    // "The next frame": from inside a frame that is the following one; from outside (a
    // sequence started before the first frame, in a test) it is the frame about to run.
    World& w = World::Current();
    r->wait = WaitKind::Frame;
    r->resumeFrame = w.inStep() ? w.frame() + 1 : w.frame();
    r->resumePoint = h;
}

bool WaitUntilDone::await_ready() const noexcept {
    return !operation || operation->isDone();
}

void WaitUntilDone::Arm(SequenceRecord* r, std::coroutine_handle<> h) const {
    r->wait = WaitKind::AsyncLoad;
    r->operation = operation;
    r->resumePoint = h;
}

}  // namespace engine
