// Component and GameObject: the parts of the object model that live on the objects
// themselves. The world does the bookkeeping (frame lists, sequences, destroy queue).
#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

// --- Component ---------------------------------------------------------------------------

Component::Component() = default;
Component::~Component() = default;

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

void SequenceRecord::Detach() {
    if (!owner) return;
    std::erase(owner->sequences_, this);
    owner = nullptr;
}

// --- GameObject --------------------------------------------------------------------------

GameObject* GameObject::Create(const std::string& name) {
    return World::Current().CreateObject(name);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) OnHierarchyActivationChanged(now);
}

void GameObject::OnHierarchyActivationChanged(bool nowActive) {
    if (World* w = World::CurrentOrNull()) w->OnActivationChanged(*this, nowActive);
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (Transform* c : transform_->children()) c->gameObject()->SetSceneRecursive(s);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    if (World* w = World::CurrentOrNull()) w->OnAttached(c);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto owned = type.create();
    Component* raw = owned.get();
    Attach(std::move(owned));
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->IsDestroyPending() && c->Type().IsA(type)) return c.get();
    return nullptr;
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg,
                             SendMessageOptions options) const {
    bool received = false;
    // Copy: a handler may add components.
    std::vector<Component*> targets;
    for (const auto& c : components_) targets.push_back(c.get());
    for (Component* c : targets) {
        if (c->IsDestroyPending()) continue;
        if (CallMethod(*c, method, arg)) received = true;
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        Log("SendMessage " + std::string(method) + " has no receiver on " + Path());
}

std::string GameObject::Path() const {
    return PathOf(this);
}

namespace {
bool Usable(const GameObject* o) {
    return o->activeInHierarchy();
}

GameObject* FindByPathFrom(GameObject* start, std::string_view rest) {
    if (rest.empty()) return start;
    Transform* t = start->transform()->Find(rest);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
    World& w = World::Current();
    if (path.empty()) return nullptr;
    if (path.front() == '/') {
        std::string_view rest = path.substr(1);
        size_t slash = rest.find('/');
        std::string_view rootName = rest.substr(0, slash);
        std::string_view tail = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        for (Scene* s : w.LoadedScenes())
            for (GameObject* r : s->roots)
                if (!r->IsDestroyPending() && r->name == rootName)
                    if (GameObject* g = FindByPathFrom(r, tail); g && Usable(g)) return g;
        return nullptr;
    }
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view tail = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    GameObject* found = nullptr;
    w.ForEachLiveObject([&](GameObject* o) {
        if (found || o->name != first) return;
        if (GameObject* g = FindByPathFrom(o, tail); g && Usable(g)) found = g;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    GameObject* found = nullptr;
    World::Current().ForEachLiveObject([&](GameObject* o) {
        if (!found && o->tag == t && Usable(o)) found = o;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    World::Current().ForEachLiveObject([&](GameObject* o) {
        if (o->tag == t && Usable(o)) out.push_back(o);
    });
    return out;
}

// --- Free functions ----------------------------------------------------------------------

void Destroy(Object* target, float delay) {
    if (target) World::Current().Destroy(target, delay);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Current().DontDestroyOnLoad(object);
}
GameObject* Instantiate(const GameObject* original) {
    return World::Current().Clone(original, nullptr, nullptr);
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation) {
    return World::Current().Clone(original, &position, &rotation);
}

}  // namespace engine
