/*
 * Delivers each pair of a finished step twice, once from each side. Dispatch resolves the pair's
 * handles to live colliders and bodies, Send picks the components that listen, and Describe builds
 * the Collision as that side sees it. Hooks run game code that may disable or destroy things, so
 * liveness is checked again between the two sends and before each hook.
 */
#include "platform/physics/contact_dispatcher.h"

#include <utility>

#include "platform/core/hook_guard.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

// The body a side moved with: as the step saw it, else whatever holds it now.
Rigidbody* BodyOf(Collider& c, const Handle<Rigidbody>& seen) {
    if (Rigidbody* rb = seen.Get()) return rb;
    return c.attachedRigidbody();
}

// Returns handles, not pointers, because a hook may destroy a component later in the list. The
// list is taken before the first hook runs, so components added by a hook do not hear this event.
std::vector<Handle<Component>> Receivers(Collider& c, Rigidbody* body) {
    std::vector<Handle<Component>> out;
    auto addFrom = [&](GameObject* go) {
        for (const auto& comp : go->Components()) out.emplace_back(comp.get());
    };
    addFrom(c.gameObject());
    // Without the second test, a body on the collider's own object would have its components
    // called twice.
    if (body && body->gameObject() != c.gameObject()) addFrom(body->gameObject());
    return out;
}

// One side of a pair as the other side's handlers are told about it.
struct Side {
    Collider* collider;
    Rigidbody* body;
    Vector3 velocity;
};

// The points are stored as side a sees them, so flip is set when b is the receiver. For a ball a
// resting on ground b the normal is (0, 1, 0); b is told (0, -1, 0), with the two colliders
// swapped.
Collision Describe(const Side& self, const Side& other, const std::vector<ContactPoint>* points, bool flip) {
    Collision col;
    col.collider = other.collider;
    col.gameObject = other.collider->gameObject();
    col.rigidbody = other.body;
    col.transform = other.body ? other.body->transform() : other.collider->transform();
    col.relativeVelocity = other.velocity - self.velocity;
    if (points)
        for (ContactPoint cp : *points) {
            // Works on a copy of the point, which leaves the pair's own list unchanged for the
            // other side.
            if (flip) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            col.contacts.push_back(cp);
        }
    return col;
}

void Send(const Side& self, const Side& other, bool trigger, bool enter,
          const std::vector<ContactPoint>* points, bool flip) {
    // A collider disabled by an earlier hook has no record any more and is skipped here.
    if (!self.collider->IsSimulated()) return;
    Collision col;
    // Trigger hooks get just the other collider, so no Collision is built for them.
    if (!trigger) col = Describe(self, other, points, flip);
    for (const Handle<Component>& h : Receivers(*self.collider, self.body)) {
        Component* comp = h.Get();
        // Checked right before the call, since a hook earlier in this loop may have changed this
        // component.
        if (!comp || comp->IsDestroyPending() || !comp->isActiveAndEnabled()) continue;
        if (trigger && enter)
            GuardHook(*comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(*other.collider); });
        else if (trigger)
            GuardHook(*comp, "OnTriggerExit", [&] { comp->OnTriggerExit(*other.collider); });
        else if (enter)
            GuardHook(*comp, "OnCollisionEnter", [&] { comp->OnCollisionEnter(col); });
        else
            GuardHook(*comp, "OnCollisionExit", [&] { comp->OnCollisionExit(col); });
    }
}

}  // namespace

void ContactDispatcher::Dispatch(const ContactEvents& events) {
    for (const ContactPair& p : events.ended) {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b || a->IsDestroyPending() || b->IsDestroyPending()) continue;  // destroyed: ends silently
        Side sa{a, BodyOf(*a, p.bodyA), p.velocityA}, sb{b, BodyOf(*b, p.bodyB), p.velocityB};
        Send(sa, sb, p.trigger, false, nullptr, false);
        // An exit hook may have destroyed the other side; it then hears nothing.
        if (!p.a.Get() || !p.b.Get()) continue;
        Send(sb, sa, p.trigger, false, nullptr, true);
    }
    for (const ContactPair& p : events.began) {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b) continue;
        Side sa{a, BodyOf(*a, p.bodyA), p.velocityA}, sb{b, BodyOf(*b, p.bodyB), p.velocityB};
        Send(sa, sb, p.trigger, true, &p.pointsOnA, false);
        // The hook may have removed or destroyed either side.
        if (!p.b.Get() || !p.a.Get()) continue;
        // The first side's hooks may have removed a body, so both are looked up afresh before
        // their pointers are used again.
        sa.body = BodyOf(*a, p.bodyA);
        sb.body = BodyOf(*b, p.bodyB);
        Send(sb, sa, p.trigger, true, &p.pointsOnA, true);
    }
}

}  // namespace engine
