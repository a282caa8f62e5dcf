// Actor: one configurable tween on its UI object, played forwards (acting) or backwards
// (reverse acting): a scale, a rotation, a position (fractions of the screen) or a colour
// with the canvas group's alpha, once or looped, with start and stop events.
//
// What a call does is decided by Type and ActorData's flags; the motion is the tween
// package's. Disabling the object drops its tweens.
#pragma once
#include "game/ui/acting_type.h"
#include "game/ui/actor_data.h"
#include "platform/core/event.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

namespace Tandril::Actor {

class Actor : public engine::Component {
    SAURHUNT_COMPONENT(Actor)
public:
    // "Type" in data (the engine's Type() names a component's class).
    ActingType type = ActingType::Scale;
    ::Tandril::Actor::ActorData ActorData;
    engine::Event OnStart;
    engine::Event OnStop;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void PerformActing();
    void PerformReverseActing();
    // Places the object at From (world position; a UI element's screen point) and moves it to
    // To; ignores ActorData.
    void DoPositionTween(const engine::Vector3& from, const engine::Vector3& to, float time, float delay,
                         engine::Ease ease);

    bool onFirstRun() const { return _onFirstRun; }

private:
    bool _onFirstRun = true;
    engine::Vector3 _pos{0, 0, 0};

    void ActScale(bool forward);
    void ActRotation(bool forward);
    void ActPosition(bool forward);
    void ActColor(bool forward);
    engine::TweenHandle& Shape(engine::TweenHandle& h) const;
    engine::Vector3 ScreenPoint(const engine::Color& v) const;
    void Stop();
};

}  // namespace Tandril::Actor
