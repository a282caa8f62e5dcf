/*
 * Turns a list of named arguments into one Settings record, starts the matching plain tween from
 * it and attaches messages by name as its callbacks. ValueTo and ScaleTo follow the same path:
 * Read parses, Value or Scale starts the tween, and Shape applies delay, ease, loop and completion
 * through the handle. Objects are kept as Handles, because the callbacks run long after the call
 * has returned and must look their receiver up again.
 */
#include "platform/tween/tween_args.h"

#include <set>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace {

struct Settings {
    Vector3 from{0}, to{0}, scale{1};
    bool hasScale = false;
    float time = 1, delay = 0;
    Ease ease = Ease::OutExpo;
    TweenLoop loop = TweenLoop::None;
    std::string onUpdate, onComplete;
    Handle<GameObject> onUpdateTarget, onCompleteTarget;
    bool ignoreTimeScale = false;
};

// The set lives as long as the process, so a mistake repeated by every new tween is logged once
// per distinct text.
void Complain(const std::string& what) {
    static std::set<std::string> told;
    if (told.insert(what).second) Log("tween: " + what);
}

// On a mismatch `out` is left alone, which is how the defaults in Settings survive a bad value.
template <class T>
bool Take(const TweenArg& v, T& out) {
    if (auto* p = std::get_if<T>(&v)) return out = *p, true;
    return false;
}

// An int is accepted as well, so {"time", 1} means the same as 1.0f.
bool TakeNumber(const TweenArg& v, float& out) {
    if (auto* f = std::get_if<float>(&v)) return out = *f, true;
    if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
    return false;
}

// A null pointer is read as empty text, which Send takes as no message at all.
bool TakeText(const TweenArg& v, std::string& out) {
    if (auto* c = std::get_if<const char*>(&v)) return out = *c ? *c : "", true;
    return Take(v, out);
}

bool TakeObject(const TweenArg& v, Handle<GameObject>& out) {
    GameObject* go = nullptr;
    if (!Take(v, go)) return false;
    out = go;
    return true;
}

Settings Read(TweenArgs args) {
    Settings s;
    for (const auto& [name, value] : args) {
        // The copy into a std::string makes the comparisons below compare characters; two const
        // char* would compare addresses.
        std::string n = name;
        bool ok = n == "from"               ? Take(value, s.from)
                  : n == "to"               ? Take(value, s.to)
                  : n == "scale"            ? (s.hasScale = Take(value, s.scale))
                  : n == "time"             ? TakeNumber(value, s.time)
                  : n == "delay"            ? TakeNumber(value, s.delay)
                  : n == "easetype"         ? Take(value, s.ease)
                  : n == "looptype"         ? Take(value, s.loop)
                  : n == "onupdate"         ? TakeText(value, s.onUpdate)
                  : n == "oncomplete"       ? TakeText(value, s.onComplete)
                  : n == "onupdatetarget"   ? TakeObject(value, s.onUpdateTarget)
                  : n == "oncompletetarget" ? TakeObject(value, s.onCompleteTarget)
                  : n == "ignoretimescale"  ? Take(value, s.ignoreTimeScale)
                                            : (Complain("unknown argument \"" + n + "\""), true);
        // An unknown name has left `ok` true, so it is not reported a second time here.
        if (!ok) Complain("argument \"" + n + "\" has a value of the wrong kind");
    }
    return s;
}

// Sends `message` to `target` (or else `fallback`) if it still lives.
void Send(const Handle<GameObject>& target, GameObject* fallback, const std::string& message,
          const MessageArg& arg = {}) {
    if (message.empty()) return;
    GameObject* to = target ? target.Get() : fallback;
    if (to && !to->IsDestroyPending()) to->SendMessage(message, arg, SendMessageOptions::DontRequireReceiver);
}

TweenHandle Shape(TweenHandle h, GameObject& object, const Settings& s) {
    h.SetDelay(s.delay).SetEase(s.ease).SetUnscaledTime(s.ignoreTimeScale);
    // An endless loop never gets to its last cycle, so its "oncomplete" message is never sent.
    if (s.loop == TweenLoop::Loop) h.SetRepeat(-1);
    if (s.loop == TweenLoop::PingPong) h.SetPingPong(-1);
    Handle<GameObject> self = &object;
    h.SetOnComplete(
        [self, target = s.onCompleteTarget, message = s.onComplete] { Send(target, self.Get(), message); });
    return h;
}

}  // namespace

namespace Tweens {

TweenHandle ValueTo(GameObject& owner, TweenArgs args) {
    Settings s = Read(args);
    Handle<GameObject> self = &owner;
    // The target and message are copied into the lambda, since `s` is gone by the time it runs.
    auto update = [self, target = s.onUpdateTarget, message = s.onUpdate](const Vector3& v) {
        Send(target, self.Get(), message, v);
    };
    return Shape(Value(owner, s.from, s.to, s.time, update), owner, s);
}

TweenHandle ScaleTo(GameObject& object, TweenArgs args) {
    Settings s = Read(args);
    // The tween still starts and heads for the default scale in Settings.
    if (!s.hasScale) Complain("ScaleTo without a \"scale\"");
    return Shape(Scale(object, s.scale, s.time), object, s);
}

}  // namespace Tweens
}  // namespace engine
