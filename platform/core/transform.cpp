/*
 * Keeps a local position, rotation and scale per object and derives the world values from the
 * chain of parents. A change of pose draws a fresh number from one shared counter, and a cached
 * world matrix or rotation holds while the highest number on the way to the root is the one it was
 * built with, so moving a parent needs no walk over its children. World setters convert into the
 * parent's space and end in the local setters. SetParent keeps the child lists, the scene's roots
 * and the active state in step.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/precondition.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {
namespace {
uint64_t g_poseCounter = 0;
}

SAURHUNT_REFLECT(Transform) {
    t.Property<Vector3>(
        "localPosition", [](const Transform& x) { return x.localPosition(); },
        [](Transform& x, const Vector3& v) { x.SetLocalPosition(v); });
    t.Property<Vector3>(
        "localEulerAngles", [](const Transform& x) { return x.localEulerAngles(); },
        [](Transform& x, const Vector3& v) { x.SetLocalEulerAngles(v); });
    t.Property<Vector3>(
        "localScale", [](const Transform& x) { return x.localScale(); },
        [](Transform& x, const Vector3& v) { x.SetLocalScale(v); });
    t.Property<Vector3>(
        "position", [](const Transform& x) { return x.position(); },
        [](Transform& x, const Vector3& v) { x.SetPosition(v); });
    t.Property<Vector3>(
        "eulerAngles", [](const Transform& x) { return x.eulerAngles(); },
        [](Transform& x, const Vector3& v) { x.SetEulerAngles(v); });
}

// Any code that writes a local field directly has to call this afterwards, or the cached world
// values of this object and those below it stay stale.
void Transform::Touch() {
    version_ = ++g_poseCounter;
}

uint64_t Transform::LatestPoseVersion() {
    return g_poseCounter;
}

// With versions 5 here, 9 on the parent and 2 on the root the result is 9. Touching the root next
// gives it a number above 9, which outdates the caches of the whole tree.
uint64_t Transform::poseVersion() const {
    uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
Vector3 Transform::localEulerAngles() const {
    return Math::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& e) {
    SetLocalRotation(Math::Euler(e));
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
    const uint64_t version = poseVersion();
    if (worldVersion_ == version) return world_;
    // Read from right to left: a point is scaled, then rotated, then moved.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldVersion_ = version;
    return world_;
}
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

// The object's own rotation and scale do not affect where it stands, so the parent's matrix is
// enough.
Vector3 Transform::position() const {
    return parent_ ? Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1)) : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1)) : p);
}
Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    const uint64_t version = poseVersion();
    if (worldRotationVersion_ != version) {
        // Normalized at each level so that rounding errors do not build up down a deep chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        worldRotationVersion_ = version;
    }
    return worldRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for the local rotation.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const {
    return Math::EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vector3& e) {
    SetRotation(Math::Euler(e));
}
// Multiplies axis by axis and ignores rotations in between, so under a rotated parent with uneven
// scale it only approximates the real world scale.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}
void Transform::SetForward(const Vector3& f) {
    SetRotation(Math::LookRotation(f, Vector3(0, 1, 0)));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Math::Euler(eulers);
    // The side of the product decides the axes: q on the right turns about the object's own axes,
    // q on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}
void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Math::AngleAxis(angle, axis));
    else
        SetRotation(Math::AngleAxis(angle, axis) * rotation());
}
// A half turn about the y axis around (1,0,0) takes an object from (3,0,0) to (-1,0,0): its offset
// (2,0,0) becomes (-2,0,0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Math::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}
void Transform::Translate(const Vector3& translation, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(translation) : translation));
}
void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 d = worldPosition - position();
    // A target at the object's own position gives no direction to face, so the rotation stays as
    // it is.
    if (glm::length(d) < Math::kEpsilon) return;
    SetRotation(Math::LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}
// The fourth component 1 lets the translation apply; TransformVector passes 0, which leaves only
// rotation and scale.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(localToWorldMatrix() * Vector4(v, 0));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Follows the first live child of each name and does not go back: with two children "A", "A/B"
// looks only under the first. Empty parts are skipped, so "A//B" equals "A/B", and a path without
// any name gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (!c->gameObject()->IsDestroyPending() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// Counts the transform itself as its own child, which SetParent relies on to refuse an object as
// its own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Changes the list only; the caller still has to set the child's parent_.
void Transform::RemoveChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    SAURHUNT_PRECONDITION(!newParent || !newParent->IsChildOf(this));  // would make a cycle
    if (newParent && newParent->IsChildOf(this)) return;
    if (World* w = World::CurrentOrNull()) w->NoteLookupChange();
    // The world pose and active state must be read while the old parent is still in place.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    GameObject* go = gameObject();
    bool wasActive = go->activeInHierarchy();
    Scene* oldScene = go->scene();
    if (parent_)
        parent_->RemoveChild(this);
    else if (oldScene)
        std::erase(oldScene->roots, go);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        go->SetSceneRecursive(newParent->gameObject()->scene());
    } else if (oldScene) {
        // An object that loses its parent becomes the last root of the scene it was in.
        oldScene->roots.push_back(go);
    }
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. Where the
        // parent's scale is 0 the division is left out and the world value is taken as it is.
        localScale_ =
            Vector3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
    }
    // Needed even when no setter ran above: the new parent alone changes the world pose, and
    // localScale_ was written directly.
    Touch();
    bool nowActive = go->activeInHierarchy();
    // Told only on a real change, such as an active object moved under an inactive parent.
    if (wasActive != nowActive) go->OnHierarchyActivationChanged(nowActive);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const Scene* scene = gameObject()->scene();
    if (!scene) return 0;
    auto it = std::find(scene->roots.begin(), scene->roots.end(), gameObject());
    return it == scene->roots.end() ? 0 : static_cast<int>(it - scene->roots.begin());
}

// The index counts after the item is taken out: moving A to 1 in A, B, C gives B, A, C. Values
// outside the list are clamped to its ends.
void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        int at = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + at, item);
    };
    if (parent_)
        move(parent_->children_, this);
    else if (gameObject()->scene())
        move(gameObject()->scene()->roots, gameObject());
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop has to run over a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
