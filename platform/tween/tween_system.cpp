#include "platform/tween/tween_system.h"

#include "platform/core/hook_guard.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {
namespace {
// Frame times add up with rounding errors: a delay or leg this close to its end is over.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

uint64_t TweenSystem::Start(GameObject& object, std::unique_ptr<TweenChannel> channel, float time) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->object = &object;
    t->channel = std::move(channel);
    t->time = time;
    byId_[t->id] = t.get();
    tweens_.push_back(std::move(t));
    return tweens_.back()->id;
}

TweenSystem::Tween* TweenSystem::Find(uint64_t id) {
    auto it = byId_.find(id);
    return it == byId_.end() || it->second->finished ? nullptr : it->second;
}

void TweenSystem::CancelAll(const GameObject& object) {
    for (auto& t : tweens_)
        if (t->object.Get() == &object) t->finished = true;
}

int TweenSystem::Count(const GameObject& object) const {
    int n = 0;
    for (const auto& t : tweens_)
        if (!t->finished && t->object.Get() == &object) ++n;
    return n;
}

void TweenSystem::Update(float dt) {
    // Tweens started by a begin or completion action during this loop wait for next frame.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (t.finished) continue;
        GameObject* object = t.object.Get();
        if (!object || object->IsDestroyPending() || !object->activeInHierarchy()) {
            t.finished = true;  // a tween ends with the object it moves
            continue;
        }
        Advance(t, t.unscaled ? Time::unscaledDeltaTime : dt);
    }
    std::erase_if(tweens_, [this](const std::unique_ptr<Tween>& t) {
        if (t->finished) byId_.erase(t->id);
        return t->finished;
    });
}

void TweenSystem::Advance(Tween& t, float dt) {
    GameObject& object = *t.object.Get();
    if (!t.begun) {
        t.delayLeft -= dt;
        if (t.delayLeft > kTimeSlack) return;
        t.begun = true;
        dt = -t.delayLeft;  // the part of this frame after the delay
        RunAction(t.onBegin, object, "begin");
        if (t.finished || !t.object) return;
        t.channel->Begin(object);
    }
    t.elapsed += dt;
    int legs = t.loop == Loop::Once ? 1 : (t.count == 0 ? 1 : t.count);
    while (t.time <= 0 || t.elapsed + kTimeSlack >= t.time) {
        ++t.legsDone;
        if (legs > 0 && t.legsDone >= legs) return Finish(t, object);
        // The leg lands on its end before the next one starts (a turn keeps every degree).
        bool legWentBack = t.loop == Loop::PingPong && t.legsDone % 2 == 0;
        t.channel->Apply(object, legWentBack ? 0 : 1);
        t.elapsed = t.time > 0 ? t.elapsed - t.time : 0;
        if (t.loop == Loop::Restart) t.channel->Restart(object);
        if (t.time <= 0) break;  // an endless zero-length loop lands once a frame
    }
    bool backwards = t.loop == Loop::PingPong && t.legsDone % 2 == 1;
    float eased = Evaluate(t.ease, t.time > 0 ? t.elapsed / t.time : 1);
    t.channel->Apply(object, backwards ? 1 - eased : eased);
}

void TweenSystem::Finish(Tween& t, GameObject& object) {
    // The last leg of a ping-pong with an even count ends where it began.
    bool backwards = t.loop == Loop::PingPong && t.legsDone % 2 == 0;
    t.channel->Apply(object, backwards ? 0 : 1);
    t.finished = true;
    RunAction(t.onComplete, object, "completion");
}

void TweenSystem::RunAction(const std::function<void()>& action, const GameObject& object, const char* what) {
    if (!action) return;
    RunGuarded(action,
               [&] { return std::string("tween ") + what + " action on " + object.Path() + " failed"; });
}

void TweenSystem::Dump(Json& out) const {
    Json list = Json::array();
    for (const auto& t : tweens_) {
        if (t->finished || !t->object) continue;
        list.push_back({{"object", t->object->Path()},
                        {"kind", t->channel->kind()},
                        {"begun", t->begun},
                        {"legsDone", t->legsDone}});
    }
    out["tweens"] = list;
}

}  // namespace engine
