// Objects and weak handles.
//
// Every scene object and component is an Object. Objects are owned by the world; everything
// else refers to them through Handle<T>, which reads as none once its target is destroyed.
// Using a dead handle through -> or * throws DeadHandleError, which the frame loop reports
// with the hook it happened in, so a stale reference is a logged error, never a crash.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and its handles; the object clears `target` when it goes away.
struct ObjectLife {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    // True from Destroy() until the object goes away at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    friend class World;
    std::shared_ptr<ObjectLife> life_;
    uint64_t id_;
    bool destroyPending_ = false;
    bool gone_ = false;  // destroyed; freed when the world next compacts its lists
};

class DeadHandleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : life_(target ? target->Life() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // The target, or nullptr once it is destroyed (or if it was never set).
    T* Get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { life_.reset(); }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) throw DeadHandleError("use of a reference to a destroyed or missing object");
        return p;
    }
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
