// Tweens configured by named arguments, whose updates and completion reach components as
// messages by name (the form scene-set components use, with their fields as arguments):
//
//   Tweens::ValueTo(panel, {{"from", a}, {"to", b}, {"time", 0.5f}, {"easetype", Ease::Linear},
//                           {"looptype", TweenLoop::None}, {"onupdate", "UpdateToValue"},
//                           {"oncomplete", "StartTween_CallBack"}, {"oncompletetarget", panel}});
//   Tweens::ScaleTo(tile, {{"scale", big}, {"time", 1.0f}});
//
// Names: "from", "to" (ValueTo), "scale" (ScaleTo), "time" (default 1), "delay" (0),
// "easetype" (default OutExpo), "looptype" (none), "onupdate" (ValueTo: the message gets the
// value, a 3-vector), "onupdatetarget", "oncomplete", "oncompletetarget" (default: the tween's
// own object), "ignoretimescale" (false). Messages need no receiver. An unknown name, or a
// value of the wrong kind, is a mistake of the calling code: logged once per name, ignored.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace engine {

// Loop kinds of the named form: one cycle, restart endlessly, there and back endlessly.
enum class TweenLoop { None, Loop, PingPong };

using TweenArg =
    std::variant<float, int, bool, const char*, std::string, Vector3, Ease, TweenLoop, GameObject*>;
using TweenArgs = std::initializer_list<std::pair<const char*, TweenArg>>;

namespace Tweens {
TweenHandle ValueTo(GameObject& owner, TweenArgs args);
TweenHandle ScaleTo(GameObject& object, TweenArgs args);
}  // namespace Tweens

}  // namespace engine

SAURHUNT_ENUM(engine::TweenLoop, {"none", engine::TweenLoop::None}, {"loop", engine::TweenLoop::Loop},
              {"pingPong", engine::TweenLoop::PingPong})
