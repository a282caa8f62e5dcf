/*
 * Starts tweens that move, scale, turn, recolour or fade a game object, or pass blended values to
 * a callback. Each operation wraps its target in a TweenChannel and gives it to the TweenSystem,
 * which returns an id for the TweenHandle. The channel turns a share of the way into a value and
 * applies it. Handles keep only the id and look the tween up on each call, so a setter or Cancel
 * whose tween is not found has no effect.
 */
#include "platform/tween/tween.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

TweenSystem& Tweening() {
    return World::Current().GetSystem<TweenSystem>();
}

// --- what tweens drive --------------------------------------------------------------------

// For UI elements the position is the pivot's screen point; moving it shifts the
// element's anchoredPosition by the same screen distance in its parent's units.
Vector3 PositionOf(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) {
        Rect r = rect->screenRect();
        // The pivot is a fraction of the size: min (100, 50), size (200, 40) and pivot (0.5, 0.5)
        // give (200, 70).
        Vector2 pivotPoint = r.min() + r.size() * rect->pivot;
        return {pivotPoint.x, pivotPoint.y, 0};
    }
    return object.transform()->position();
}

void SetPositionOf(GameObject& object, const Vector3& p) {
    if (auto* rect = object.GetComponent<RectTransform>()) {
        // The result is taken as an offset from where the element is now, hence the += below.
        // Multiplying by the local scale turns the element's units into its parent's: an offset of
        // 10 at scale 2 shifts anchoredPosition by 20. The z of p is not used here.
        Vector2 local = rect->ScreenToLocal({p.x, p.y});
        Vector3 scale = object.transform()->localScale();
        rect->anchoredPosition += Vector2(local.x * scale.x, local.y * scale.y);
        return;
    }
    object.transform()->SetPosition(p);
}

// A start value read when the tween begins, eased towards a fixed end value.
template <class V>
class ToChannel : public TweenChannel {
public:
    using Get = V (*)(GameObject&);
    using Set = void (*)(GameObject&, const V&);
    // V needs +, - and multiplication by a float. The kind text is kept as a pointer, so it must
    // outlive the channel, as the string literals passed below do.
    ToChannel(const char* kind, Get get, Set set, V to) : kind_(kind), get_(get), set_(set), to_(to) {}
    const char* kind() const override { return kind_; }
    void Begin(GameObject& object) override { from_ = get_(object); }
    // From 2 to 10, a share of 0.25 gives 4. The share is not clamped, so an overshooting ease at
    // 1.1 gives 10.8.
    void Apply(GameObject& object, float share) override { set_(object, from_ + (to_ - from_) * share); }

private:
    const char* kind_;
    Get get_;
    Set set_;
    V from_{}, to_;
};

Vector3 ScaleOf(GameObject& o) {
    return o.transform()->localScale();
}
void SetScaleOf(GameObject& o, const Vector3& v) {
    o.transform()->SetLocalScale(v);
}
// The three angles are blended as plain numbers, not along the shortest turn: from 350 to 10,
// halfway is 180.
Vector3 EulerOf(GameObject& o) {
    return o.transform()->localEulerAngles();
}
void SetEulerOf(GameObject& o, const Vector3& v) {
    o.transform()->SetLocalEulerAngles(v);
}

// Color is carried as a Vector4 for the channel's arithmetic. The start comes from one Graphic,
// while SetColourOf writes to all of the object's graphics, so they share one blended colour from
// the first step.
Vector4 ColourOf(GameObject& o) {
    auto* g = o.GetComponent<Graphic>();
    Color c = g ? g->color : Color{};
    return {c.r, c.g, c.b, c.a};
}
void SetColourOf(GameObject& o, const Vector4& v) {
    for (Graphic* g : o.GetComponents<Graphic>()) g->color = Color{v.x, v.y, v.z, v.w};
}
// Without a CanvasGroup the start reads 1 and SetAlphaOf does nothing, so the tween runs with no
// effect on the object.
float AlphaOf(GameObject& o) {
    auto* group = o.GetComponent<CanvasGroup>();
    return group ? group->alpha() : 1.0f;
}
void SetAlphaOf(GameObject& o, const float& a) {
    if (auto* group = o.GetComponent<CanvasGroup>()) group->SetAlpha(a);
}

// Turns about a local axis: each step adds the part of the turn since the last one.
class TurnChannel final : public TweenChannel {
public:
    TurnChannel(Vector3 axis, float degrees) : axis_(axis), degrees_(degrees) {}
    const char* kind() const override { return "RotateBy"; }
    void Begin(GameObject&) override { done_ = 0; }
    // With done_ back at 0, a share starting over from 0 turns the object further on; otherwise
    // the drop from 1 to 0 would undo the whole turn.
    void Restart(GameObject&) override { done_ = 0; }
    void Apply(GameObject& object, float share) override {
        float angle = degrees_ * share;
        // For 90 degrees, shares 0.25 and 0.5 give angles 22.5 and 45, so each step turns 22.5. A
        // falling share gives a negative step and turns back. Being relative, the steps keep
        // rotation applied by other code.
        object.transform()->Rotate(axis_, angle - done_, Space::Self);
        done_ = angle;
    }

private:
    Vector3 axis_;
    float degrees_;
    float done_ = 0;
};

// Both ends are fixed at construction, and the object is ignored when applying.
class ValueChannel final : public TweenChannel {
public:
    ValueChannel(Vector3 from, Vector3 to, std::function<void(const Vector3&)> onUpdate)
        : from_(from), to_(to), onUpdate_(std::move(onUpdate)) {}
    const char* kind() const override { return "Value"; }
    void Begin(GameObject&) override {}
    void Apply(GameObject&, float share) override {
        // Calling an empty std::function throws, so a missing callback is skipped.
        if (onUpdate_) onUpdate_(from_ + (to_ - from_) * share);
    }

private:
    Vector3 from_, to_;
    std::function<void(const Vector3&)> onUpdate_;
};

// Ownership of the channel passes to the TweenSystem; the caller keeps just the handle.
TweenHandle Begin(GameObject& object, std::unique_ptr<TweenChannel> channel, float time) {
    return TweenHandle::FromId(Tweening().Start(object, std::move(channel), time));
}

}  // namespace

Vector3 Tweens::PositionOf(GameObject& object) {
    // The engine:: prefix is required: a bare PositionOf would find this very function and recurse
    // without end.
    return engine::PositionOf(object);
}

void Tweens::Place(GameObject& object, const Vector3& position) {
    SetPositionOf(object, position);
}

// --- the handle ----------------------------------------------------------------------------

TweenHandle TweenHandle::FromId(uint64_t id) {
    return TweenHandle(id);
}

namespace {
template <class F>
TweenHandle& Shape(TweenHandle& h, F&& change) {
    // Settings take effect only until the tween has begun; later calls are silently ignored. The
    // same handle is returned either way, so calls can be chained.
    if (auto* t = World::Current().GetSystem<TweenSystem>().Find(h.id()))
        if (!t->begun) change(*t);
    return h;
}
}  // namespace

TweenHandle& TweenHandle::SetDelay(float seconds) {
    return Shape(*this, [&](auto& t) { t.delayLeft = seconds; });
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    return Shape(*this, [&](auto& t) { t.ease = ease; });
}
TweenHandle& TweenHandle::SetOnce() {
    // SetOnce, SetPingPong and SetRepeat write the same two fields, so the last one called wins.
    return Shape(*this, [&](auto& t) {
        t.loop = TweenSystem::Loop::Once;
        t.count = 1;
    });
}
TweenHandle& TweenHandle::SetPingPong(int count) {
    return Shape(*this, [&](auto& t) {
        t.loop = TweenSystem::Loop::PingPong;
        t.count = count;
    });
}
TweenHandle& TweenHandle::SetClamp(int count) {
    return SetRepeat(count);
}
TweenHandle& TweenHandle::SetRepeat(int count) {
    return Shape(*this, [&](auto& t) {
        t.loop = TweenSystem::Loop::Restart;
        t.count = count;
    });
}
TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    return Shape(*this, [&](auto& t) { t.unscaled = unscaled; });
}
TweenHandle& TweenHandle::SetOnBegin(std::function<void()> action) {
    // The lambda runs before Shape returns, so capturing the parameter by reference and moving
    // from it is sound.
    return Shape(*this, [&](auto& t) { t.onBegin = std::move(action); });
}
TweenHandle& TweenHandle::SetOnComplete(std::function<void()> action) {
    // A completion action may be set (or replaced) while the tween runs.
    if (auto* t = World::Current().GetSystem<TweenSystem>().Find(id_)) t->onComplete = std::move(action);
    return *this;
}

void TweenHandle::Cancel() {
    // Only marks the tween; the value stays where the last step left it, and onComplete is not
    // called here.
    if (auto* t = World::Current().GetSystem<TweenSystem>().Find(id_)) t->finished = true;
}

bool TweenHandle::IsAlive() const {
    // CurrentOrNull lets a handle be asked when no world exists. An id of 0 stands for no tween.
    World* world = World::CurrentOrNull();
    return id_ != 0 && world && world->GetSystem<TweenSystem>().Find(id_) != nullptr;
}

// --- the operations ------------------------------------------------------------------------

namespace Tweens {

TweenHandle Move(GameObject& object, const Vector3& to, float time) {
    // PositionOf here resolves to the public Tweens function, which forwards to the helper above.
    return Begin(object, std::make_unique<ToChannel<Vector3>>("Move", PositionOf, SetPositionOf, to), time);
}
TweenHandle Scale(GameObject& object, const Vector3& to, float time) {
    return Begin(object, std::make_unique<ToChannel<Vector3>>("Scale", ScaleOf, SetScaleOf, to), time);
}
// Heads for absolute local angles, whereas RotateBy adds a turn to whatever rotation the object
// has.
TweenHandle Rotate(GameObject& object, const Vector3& eulerTo, float time) {
    return Begin(object, std::make_unique<ToChannel<Vector3>>("Rotate", EulerOf, SetEulerOf, eulerTo), time);
}
TweenHandle RotateBy(GameObject& object, const Vector3& localAxis, float degrees, float time) {
    return Begin(object, std::make_unique<TurnChannel>(localAxis, degrees), time);
}
TweenHandle Colour(GameObject& object, const Color& to, float time) {
    Vector4 target{to.r, to.g, to.b, to.a};
    return Begin(object, std::make_unique<ToChannel<Vector4>>("Colour", ColourOf, SetColourOf, target), time);
}
TweenHandle Alpha(GameObject& object, float to, float time) {
    return Begin(object, std::make_unique<ToChannel<float>>("Alpha", AlphaOf, SetAlphaOf, to), time);
}
// The owner is what the tween is registered under in the TweenSystem; its own properties are not
// touched by the channel.
TweenHandle Value(GameObject& owner, const Vector3& from, const Vector3& to, float time,
                  std::function<void(const Vector3&)> onUpdate) {
    return Begin(owner, std::make_unique<ValueChannel>(from, to, std::move(onUpdate)), time);
}

void CancelAll(GameObject& object) {
    Tweening().CancelAll(object);
}
int Count(const GameObject& object) {
    return Tweening().Count(object);
}

}  // namespace Tweens
}  // namespace engine
