// Timed sequences as C++20 coroutines.
//
//   engine::Sequence Timer::Blink() {
//       co_await engine::WaitForSeconds(0.5f);   // game time: stops at time scale 0
//       co_await engine::NextFrame();
//       co_await engine::WaitUntilDone(op);      // an asynchronous scene load
//       co_await OtherSequence();                // runs another sequence to its end
//   }
//   StartCoroutine(Blink());
//
// Rules: a started sequence runs at once up to its first wait. It resumes between frames
// (after the update hooks), belongs to the component that started it, and ends without its
// remaining steps when that component's object is deactivated or destroyed, or when the
// component calls StopAllCoroutines(). This is the only header that names <coroutine>, so a
// platform without it can put a shim here.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include "platform/web/coroutine.h"
#endif
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class Component;
class AsyncOperation;

enum class WaitKind { None, Seconds, RealSeconds, Frame, AsyncLoad };

// The bookkeeping of one started sequence (owned by the world).
struct SequenceRecord {
    Component* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;
    int64_t resumeFrame = 0;
    std::shared_ptr<AsyncOperation> operation;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    std::exception_ptr error;

    void Detach();  // removes it from its owner's list
};

class Sequence {
public:
    struct promise_type {
        SequenceRecord* record = nullptr;
        std::coroutine_handle<> continuation;  // the awaiting parent, if nested
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.record) p.record->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            error = std::current_exception();
            if (!continuation && record) record->error = error;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().record = parent.promise().record;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    Handle handle_;
};

namespace detail {
template <class P>
SequenceRecord* RecordOf(std::coroutine_handle<P> h) {
    return h.promise().record;
}
}  // namespace detail

// What every wait shares: it suspends the sequence and hands it to the wait's own Arm,
// which decides when the sequence runs on.
template <class Wait>
struct ArmedWait {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        static_cast<const Wait*>(this)->Arm(detail::RecordOf(h), h);
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled by the time scale).
struct WaitForSeconds : ArmedWait<WaitForSeconds> {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void Arm(SequenceRecord* r, std::coroutine_handle<> h) const;
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime : ArmedWait<WaitForSecondsRealtime> {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void Arm(SequenceRecord* r, std::coroutine_handle<> h) const;
};

// Waits until the next frame's sequence step.
struct NextFrame : ArmedWait<NextFrame> {
    void Arm(SequenceRecord* r, std::coroutine_handle<> h) const;
};

// Waits until an asynchronous load is done; no wait at all when it already is.
struct WaitUntilDone : ArmedWait<WaitUntilDone> {
    std::shared_ptr<AsyncOperation> operation;
    explicit WaitUntilDone(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    bool await_ready() const noexcept;
    void Arm(SequenceRecord* r, std::coroutine_handle<> h) const;
};

}  // namespace engine
