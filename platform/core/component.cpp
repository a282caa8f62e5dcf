// Component: the part of the object model that lives on the component itself. The world
// does the bookkeeping (frame lists, sequences, destroy queue).
#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

// --- Component ---------------------------------------------------------------------------

Component::Component() = default;
Component::~Component() = default;

// gameObject_ is null until GameObject::Attach sets it, so neither this nor the two tag methods
// below may be called from a component's constructor.
Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

void Component::SetEnabled(bool on) {
    // Setting the current value again stops here, so the world hears only of real changes. The
    // flag is stored before the call, so code reached from OnEnabledChanged already reads the new
    // value. With no current world only the flag changes.
    if (enabled_ == on) return;
    enabled_ = on;
    if (World* w = World::CurrentOrNull()) w->OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::StartCoroutine(Sequence sequence) {
    World::Current().StartSequence(*this, std::move(sequence));
}
void Component::StopAllCoroutines() {
    World::Current().StopSequences(*this);
}
void Component::Invoke(const std::string& method, float delay) {
    World::Current().AddInvoke(*this, method, delay);
}
void Component::CancelInvoke() {
    World::Current().CancelInvokes(*this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
    World::Current().CancelInvokes(*this, &method);
}
bool Component::IsInvoking(const std::string& method) const {
    return World::Current().IsInvoking(*this, method);
}

void Component::SendMessage(std::string_view method, const MessageArg& arg,
                            SendMessageOptions options) const {
    gameObject_->SendMessage(method, arg, options);
}

// Erasing shifts the owner's sequences_ vector, so a loop over that vector must not call this on
// its elements directly. Clearing owner makes a second call do nothing.
void SequenceRecord::Detach() {
    if (!owner) return;
    std::erase(owner->sequences_, this);
    owner = nullptr;
}

}  // namespace engine
