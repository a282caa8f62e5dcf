// GameObject: names, activation, components and lookups. The world does the bookkeeping.
#include "platform/core/game_object.h"

#include "platform/core/log.h"
#include "platform/core/precondition.h"
#include "platform/core/world.h"

namespace engine {

GameObject* GameObject::Create(const std::string& name) {
    return World::Current().CreateObject(name);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // The walk starts at the object's own transform, so its own flag counts as well as that of
    // each ancestor; one inactive object on the way up is enough for false.
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The effective state has to be read before the flag changes. Under an inactive parent,
    // SetActive(true) stores the flag but was and now are both false, so the world is not told.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) OnHierarchyActivationChanged(now);
}

void GameObject::OnHierarchyActivationChanged(bool nowActive) {
    if (World* w = World::CurrentOrNull()) w->OnActivationChanged(*this, nowActive);
}

// Moves the whole subtree, so that children stay in the same scene as their parent.
void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (Transform* c : transform_->children()) c->gameObject()->SetSceneRecursive(s);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (World* w = World::CurrentOrNull()) w->NoteLookupChange();
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    if (World* w = World::CurrentOrNull()) w->OnAttached(c);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    SAURHUNT_PRECONDITION(type.create);  // abstract classes cannot be added
    if (!type.create) return nullptr;
    auto owned = type.create();
    Component* raw = owned.get();
    Attach(std::move(owned));
    return raw;
}

// Returns the first match in attachment order. IsA lets a base type find a derived component.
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
        // This is tested just before each call, not while copying, so a component that an earlier
        // handler destroyed is skipped. Components added by a handler are not in the copy and do
        // not get this message.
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
bool Usable(const GameObject& o) {
    return o.activeInHierarchy();
}
// A kept answer still stands: live, in a loaded scene and active.
bool Stands(const GameObject& o) {
    return !o.IsDestroyPending() && o.scene() && o.scene()->isLoaded && Usable(o);
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
    World& w = World::Current();
    if (path.empty()) return nullptr;
    if (path.front() == '/') return FindAtPath(w.LoadedScenes(), path, Usable);
    // "Name/Child": the first object with that name anywhere that has the rest below it.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view tail = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // A plain name's answer is kept as FindWithTag keeps its own.
    World::TagMemo* memo = tail.empty() ? &w.MemoForName(first) : nullptr;
    if (memo && memo->version == w.lookupVersion() && memo->any)
        if (GameObject* o = memo->found.Get(); o && o->name == first && Stands(*o)) return o;
    GameObject* found = nullptr;
    w.ForEachLiveObject([&](GameObject* o) {
        if (found || o->name != first) return;
        if (GameObject* g = WalkPath(o, tail); g && Usable(*g)) found = g;
    });
    if (memo) *memo = {w.lookupVersion(), Handle<GameObject>(found), found != nullptr};
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    // The first usable object with the tag, remembered while no object comes, goes or
    // changes activity. Tags are set as objects are built, so an answer of none is not kept.
    World& w = World::Current();
    World::TagMemo& memo = w.MemoForTag(t);
    if (memo.version == w.lookupVersion() && memo.any)
        if (GameObject* o = memo.found.Get(); o && o->tag == t && Stands(*o)) return o;
    GameObject* found = nullptr;
    w.ForEachLiveObject([&](GameObject* o) {
        if (!found && o->tag == t && Usable(*o)) found = o;
    });
    memo.version = w.lookupVersion();
    memo.any = found != nullptr;
    memo.found = Handle<GameObject>(found);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    // Kept as FindWithTag keeps its answer; a kept list is used only while every object in
    // it still answers (an empty list is not kept).
    World& w = World::Current();
    World::TagListMemo& memo = w.MemoForTagList(t);
    std::vector<GameObject*> out;
    if (memo.version == w.lookupVersion() && !memo.found.empty()) {
        out.reserve(memo.found.size());
        for (const Handle<GameObject>& h : memo.found) {
            GameObject* o = h.Get();
            if (!o || o->tag != t || !Stands(*o)) break;
            out.push_back(o);
        }
        if (out.size() == memo.found.size()) return out;
        out.clear();
    }
    w.ForEachLiveObject([&](GameObject* o) {
        if (o->tag == t && Usable(*o)) out.push_back(o);
    });
    memo.version = w.lookupVersion();
    memo.found.assign(out.begin(), out.end());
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
    // Null pose pointers ask for the original's own pose; the overload below passes the addresses
    // of its arguments instead.
    return World::Current().Clone(original, nullptr, nullptr);
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation) {
    return World::Current().Clone(original, &position, &rotation);
}

}  // namespace engine
