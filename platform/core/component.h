// Components: the behaviour attached to scene objects.
//
// Lifecycle, as a component sees it:
//   Awake      once, when its object is first active in the hierarchy;
//   OnEnable   each time it becomes enabled on an active object (after Awake);
//   Start      once, before its first Update (the next frame at the latest);
//   Update, FixedUpdate, LateUpdate   each frame / fixed step while enabled and active;
//   OnDisable  each time it stops being enabled and active;
//   OnDestroy  once, when it or its object is destroyed (only if it was awake).
// Hooks of disabled components and of inactive objects do not run.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/message.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
class Sequence;
struct SequenceRecord;
template <class T>
class TypeBuilder;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Reflection: each registered class overrides this (see SAURHUNT_COMPONENT).
    virtual const TypeInfo& Type() const = 0;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed sequences run on this component: the sequence runs at once up to its first wait,
    // then resumes between frames. They end when this object is deactivated or destroyed.
    void StartCoroutine(Sequence sequence);
    void StopAllCoroutines();
    int RunningSequenceCount() const { return static_cast<int>(sequences_.size()); }

    // Delayed call of a registered operation of this component, `delay` seconds of game time
    // later. Runs once unless cancelled or the component is destroyed.
    void Invoke(const std::string& method, float delay);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    void SendMessage(std::string_view method, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame hooks' defaults do nothing and mark themselves, so the frame loop visits a
    // component only for the hooks it has (an override must not call these defaults).
    virtual void Update() { defaultHooks_ |= kDefaultUpdate; }
    virtual void FixedUpdate() { defaultHooks_ |= kDefaultFixedUpdate; }
    virtual void LateUpdate() { defaultHooks_ |= kDefaultLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // True for the hook-less components (transforms) that the frame loop never visits.
    virtual bool IsPassive() const { return false; }
    // Between its OnEnable and its OnDisable: what isActiveAndEnabled() says outside a scene
    // being built, without walking up the object's parents.
    bool live() const { return live_; }

private:
    friend class World;
    friend class GameObject;
    friend struct SequenceRecord;
    friend class SceneBuilder;

    enum : unsigned char { kDefaultUpdate = 1, kDefaultFixedUpdate = 2, kDefaultLateUpdate = 4 };

    GameObject* gameObject_ = nullptr;
    unsigned char defaultHooks_ = 0;  // the frame hooks found to be the defaults
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;    // between OnEnable and OnDisable
    bool inLoop_ = false;  // registered in the world's frame loop
    std::vector<SequenceRecord*> sequences_;
};

}  // namespace engine
