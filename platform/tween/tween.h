// Tweens: a value eased from where it is to where it should be over some seconds.
//
// Each operation starts one tween on a scene object and returns its handle; the handle's
// setters shape it before it begins (they may be chained). A tween
//   - waits its delay, then begins: its begin action runs, and only then is the start value
//     read (so a begin action that places the object sets where the tween starts from);
//   - plays cycles of `time` seconds: once, restarting (a clamp or repeat count; -1 endless),
//     or ping-pong (each leg there or back counts one; -1 endless); counts of 0 play one;
//   - on its last cycle lands exactly on its end value, then runs its completion action;
//   - runs in game time unless told to use unscaled time;
//   - ends with the object it moves: a destroyed or inactive object's tweens are dropped
//     without completion, and CancelAll(object) drops them on purpose (also no completion).
// Tweens advance in the frame's System Update phase (after the components' Update hooks),
// in the order they were started; one started by a completion action begins next frame.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace engine {

class GameObject;
class TweenSystem;

class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetOnce();
    // `count` one-way legs, there and back alternately (-1: endless).
    TweenHandle& SetPingPong(int count = -1);
    // `count` cycles from the start each time (-1: endless); the same as SetRepeat.
    TweenHandle& SetClamp(int count);
    TweenHandle& SetRepeat(int count = -1);
    TweenHandle& SetUnscaledTime(bool unscaled = true);
    TweenHandle& SetOnBegin(std::function<void()> action);
    TweenHandle& SetOnComplete(std::function<void()> action);

    // Stops the tween where it is, without its completion action.
    void Cancel();
    // True until the tween completes, is cancelled or its object goes.
    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }
    uint64_t id() const { return id_; }

    // The handle of the tween the TweenSystem started with this id.
    static TweenHandle FromId(uint64_t id);

private:
    explicit TweenHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

namespace Tweens {

// The object's position: world position for scene objects; for UI elements (with a
// RectTransform) the screen point of the element's pivot, in pixels (z unused).
TweenHandle Move(GameObject& object, const Vector3& to, float time);
// Reads and sets the position the way Move drives it, at once.
Vector3 PositionOf(GameObject& object);
void Place(GameObject& object, const Vector3& position);
// The local scale (a UI element scales about its pivot).
TweenHandle Scale(GameObject& object, const Vector3& to, float time);
// The local Euler angles, each angle eased from the current one (0..360) to its target.
TweenHandle Rotate(GameObject& object, const Vector3& eulerTo, float time);
// A turn of `degrees` about one of the object's own axes, added as it goes.
TweenHandle RotateBy(GameObject& object, const Vector3& localAxis, float degrees, float time);
// The colour of every UI graphic (image, text) on the object.
TweenHandle Colour(GameObject& object, const Color& to, float time);
// The alpha of the object's canvas group (none: the tween does nothing and completes).
TweenHandle Alpha(GameObject& object, float to, float time);
// A value from `from` to `to`, handed to `onUpdate` every frame while the object lives.
TweenHandle Value(GameObject& owner, const Vector3& from, const Vector3& to, float time,
                  std::function<void(const Vector3&)> onUpdate);

// Drops every tween of the object, without their completion actions.
void CancelAll(GameObject& object);
// How many tweens of the object are running or waiting.
int Count(const GameObject& object);

}  // namespace Tweens

}  // namespace engine
