// The service that runs every tween of a world (see tween.h for what a tween does).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/world.h"
#include "platform/tween/ease.h"

namespace engine {

// What a tween drives: it reads its start value when the tween begins and is given the
// share of the way from there to the end value at every step.
class TweenChannel {
public:
    virtual ~TweenChannel() = default;
    virtual const char* kind() const = 0;
    virtual void Begin(GameObject& object) = 0;
    virtual void Apply(GameObject& object, float share) = 0;
    // A restarting loop starts its next cycle.
    virtual void Restart(GameObject& /*object*/) {}
};

class TweenSystem final : public System {
public:
    enum class Loop { Once, Restart, PingPong };

    struct Tween {
        uint64_t id = 0;
        Handle<GameObject> object;
        std::unique_ptr<TweenChannel> channel;
        float time = 0;
        float delayLeft = 0;
        Ease ease = Ease::Linear;
        Loop loop = Loop::Once;
        int count = 1;  // legs or cycles; -1 endless
        bool unscaled = false;
        std::function<void()> onBegin, onComplete;
        // progress
        bool begun = false;
        bool finished = false;  // completed or cancelled: removed after the step
        float elapsed = 0;      // within the current leg
        int legsDone = 0;
    };

    int Order() const override { return 0; }
    void Update(float dt) override;
    void Dump(Json& out) const override;

    uint64_t Start(GameObject& object, std::unique_ptr<TweenChannel> channel, float time);
    // The tween with `id` while it runs, else null.
    Tween* Find(uint64_t id);
    void CancelAll(const GameObject& object);
    int Count(const GameObject& object) const;

private:
    void Advance(Tween& t, float dt);
    void Finish(Tween& t, GameObject& object);
    static void RunAction(const std::function<void()>& action, const GameObject& object, const char* what);

    uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::unordered_map<uint64_t, Tween*> byId_;
};

}  // namespace engine
