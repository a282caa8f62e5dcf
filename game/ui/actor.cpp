/*
 * Plays one kind of tween, chosen by type, from the settings in ActorData. PerformActing raises
 * OnStart and then calls the matching Act method; PerformReverseActing asks the same method for
 * the way back, without OnStart. Start and OnEnable call PerformActing for auto-playing actors,
 * and OnDisable cancels the object's tweens. The Act methods take delay and ease from Shape and
 * leave the end of a run to callbacks, where Stop raises OnStop.
 */
#include "game/ui/actor.h"

#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

namespace Tandril::Actor {

SAURHUNT_REFLECT(Actor) {
    t.Field("Type", &Actor::type);
    t.Field("ActorData", &Actor::ActorData);
    t.Field("OnStart", &Actor::OnStart);
    t.Field("OnStop", &Actor::OnStop);
    t.Method("PerformActing", &Actor::PerformActing);
    t.Method("PerformReverseActing", &Actor::PerformReverseActing);
}

namespace {
// ActorData keeps its end points as colours; for scale and rotation r, g, b are read as x, y, z
// and alpha is ignored.
engine::Vector3 Xyz(const engine::Color& v) {
    return {v.r, v.g, v.b};
}
// Ping-pong count of the non-once loops: endless when looping, else the data's count.
int LoopCount(const ::Tandril::Actor::ActorData& d) {
    return d.IsLoop ? -1 : d.TweenCount;
}
}  // namespace

void Actor::Start() {
    if (ActorData.IsAutoPlay) PerformActing();
}

void Actor::OnEnable() {
    // PerformActing clears _onFirstRun, so enabling replays the tween once it has been played
    // before; the first play is left to Start.
    if (!_onFirstRun && ActorData.IsAutoPlay) PerformActing();
}

void Actor::OnDisable() {
    engine::Tweens::CancelAll(*gameObject());
}

engine::TweenHandle& Actor::Shape(engine::TweenHandle& h) const {
    return h.SetDelay(ActorData.DelayTime).SetEase(ActorData.TweenType);
}

// r and g are fractions of the screen: 0.5 on a screen 1920 pixels wide gives 960. b is passed on
// as z, unscaled.
engine::Vector3 Actor::ScreenPoint(const engine::Color& v) const {
    return {v.r * static_cast<float>(engine::Screen::width), v.g * static_cast<float>(engine::Screen::height),
            v.b};
}

void Actor::Stop() {
    OnStop.Invoke();
}

void Actor::PerformActing() {
    if (!ActorData.IsActive) return;
    _onFirstRun = false;
    OnStart.Invoke();
    switch (type) {
        case ActingType::Scale:
            ActScale(true);
            break;
        case ActingType::Rotation:
            ActRotation(true);
            break;
        case ActingType::Position:
            ActPosition(true);
            break;
        case ActingType::Color:
            ActColor(true);
            break;
    }
}

void Actor::PerformReverseActing() {
    if (!ActorData.IsActive) return;
    switch (type) {
        case ActingType::Scale:
            ActScale(false);
            break;
        case ActingType::Rotation:
            ActRotation(false);
            break;
        case ActingType::Position:
            ActPosition(false);
            break;
        case ActingType::Color:
            ActColor(false);
            break;
    }
}

void Actor::ActScale(bool forward) {
    engine::GameObject& o = *gameObject();
    const engine::Vector3 start = Xyz(forward ? ActorData.From : ActorData.To);
    const engine::Vector3 end = Xyz(forward ? ActorData.To : ActorData.From);
    engine::TweenHandle h = engine::Tweens::Scale(o, end, ActorData.Time);
    Shape(h);
    // IsOnce is tested first, so it wins over IsLoop here. IsActing is kept up for the ping-pong
    // case alone.
    if (ActorData.IsOnce) {
        h.SetOnce().SetOnBegin([this, start] { transform()->SetLocalScale(start); }).SetOnComplete([this] {
            Stop();
        });
        return;
    }
    h.SetPingPong(LoopCount(ActorData)).SetOnBegin([this, start] {
        transform()->SetLocalScale(start);
        ActorData.IsActing = true;
    });
    if (forward)
        h.SetOnComplete([this] {
            Stop();
            ActorData.IsActing = false;
        });
    else
        h.SetOnComplete([this] { ActorData.IsActing = false; });
}

void Actor::ActRotation(bool forward) {
    engine::GameObject& o = *gameObject();
    const engine::Vector3 from = Xyz(ActorData.From), to = Xyz(ActorData.To);
    if (forward && ActorData.IsLoop) {
        const bool startOver = ActorData.LoopType == ::Tandril::Actor::LoopType::StartOver;
        // For a start-over loop From.z has two uses: it counts the turns per cycle, 1 giving -360
        // degrees and 0.5 giving -180, and it is part of the start angles set in the begin
        // callback.
        engine::TweenHandle h = startOver
                                    ? engine::Tweens::RotateBy(o, {0, 0, 1}, -360.0f * from.z, ActorData.Time)
                                    : engine::Tweens::Rotate(o, to, ActorData.Time);
        Shape(h);
        startOver ? h.SetRepeat(-1) : h.SetPingPong(-1);
        h.SetOnBegin([this, from] {
             transform()->SetLocalEulerAngles(from);
             ActorData.IsActing = true;
         }).SetOnComplete([this] {
            Stop();
            ActorData.IsActing = false;
        });
        return;
    }
    // What is left is the one-time turn: a reverse call on a looping actor, or an actor with
    // neither flag, starts no tween.
    if (!ActorData.IsOnce || ActorData.IsLoop) return;
    const engine::Vector3 start = forward ? from : to;
    engine::TweenHandle h = engine::Tweens::Rotate(o, forward ? to : from, ActorData.Time);
    Shape(h)
        .SetClamp(ActorData.TweenCount)
        .SetOnBegin([this, start] { transform()->SetLocalEulerAngles(start); })
        .SetOnComplete([this] { Stop(); });
}

void Actor::ActPosition(bool forward) {
    engine::GameObject& o = *gameObject();
    const engine::Vector3 target = ScreenPoint(ActorData.To);
    if (!forward) {
        // The one-time way back ends at _pos, the pixel point stored by the last forward run, so
        // it depends on a forward run having come first.
        engine::TweenHandle h = engine::Tweens::Move(o, ActorData.IsOnce ? _pos : target, ActorData.Time);
        Shape(h);
        if (ActorData.IsOnce) {
            h.SetOnce();
            return;
        }
        h.SetPingPong(LoopCount(ActorData))
            .SetOnBegin([this] { ActorData.IsActing = true; })
            .SetOnComplete([this] { ActorData.IsActing = false; });
        return;
    }
    _pos = ScreenPoint(ActorData.From);
    // The object is put at its start right here, whatever the delay; scale and rotation set theirs
    // in the begin callback instead.
    engine::Tweens::Place(o, _pos);
    engine::TweenHandle h = engine::Tweens::Move(o, target, ActorData.Time);
    Shape(h);
    if (ActorData.IsOnce) {
        h.SetOnce().SetOnComplete([this] { Stop(); });
    } else if (ActorData.LoopType == ::Tandril::Actor::LoopType::PingPong) {
        h.SetPingPong(LoopCount(ActorData))
            .SetOnBegin([this] { ActorData.IsActing = true; })
            .SetOnComplete([this] {
                Stop();
                ActorData.IsActing = false;
            });
    } else {
        // Start over: each cycle places the object again and raises OnStart again.
        h.SetOnce().SetOnComplete([this] {
            OnStart.Invoke();
            // Calls itself past PerformActing, so IsActive is not looked at again, while From and
            // To are worked out anew for the current screen size. OnStop is not raised in this
            // branch.
            ActPosition(true);
        });
    }
}

void Actor::ActColor(bool forward) {
    // Looping wins over IsOnce, the opposite of ActScale, and a reverse call on a looping actor
    // does nothing.
    const bool loop = forward && ActorData.IsLoop;
    const bool once = ActorData.IsOnce && !ActorData.IsLoop;
    if (!loop && !once) return;
    engine::GameObject& o = *gameObject();
    const engine::Color& start = forward ? ActorData.From : ActorData.To;
    const engine::Color& end = forward ? ActorData.To : ActorData.From;
    const auto done = [this, forward] {
        if (forward) Stop();
        ActorData.IsActing = false;
    };
    const auto shape = [&](engine::TweenHandle h) {
        Shape(h);
        loop ? h.SetPingPong(-1) : h.SetOnce();
        h.SetOnComplete(done);
    };
    engine::Image* image = GetComponent<engine::Image>();
    // Compared without alpha, so a pure fade leaves the image's colour as it is. Alpha goes
    // through the CanvasGroup in a tween of its own.
    if (image && (start.r != end.r || start.g != end.g || start.b != end.b)) {
        image->color = start;
        shape(engine::Tweens::Colour(o, end, ActorData.Time));
    }
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) {
        engine::Log(gameObject()->Path() + ": a colour actor needs a CanvasGroup for its alpha");
        return;
    }
    // A reverse run leaves the group's present alpha in place; the tween below is given an end
    // value and no start.
    if (forward) group->SetAlpha(start.a);
    if (end.a != start.a) shape(engine::Tweens::Alpha(o, end.a, ActorData.Time));
}

// Works from its arguments, not from ActorData: the points are used as given, not as screen
// fractions, IsActive is not asked, and OnStop is raised without an OnStart.
void Actor::DoPositionTween(const engine::Vector3& from, const engine::Vector3& to, float time, float delay,
                            engine::Ease ease) {
    engine::GameObject& o = *gameObject();
    engine::Tweens::Place(o, from);
    engine::Tweens::Move(o, to, time).SetDelay(delay).SetEase(ease).SetOnce().SetOnComplete([this] {
        Stop();
    });
}

}  // namespace Tandril::Actor
