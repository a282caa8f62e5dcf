// Singleton<T>: a component that exists once per run and survives scene loads.
//
// T derives from Singleton<T>. The first T to be created (or the first one found by
// Instance(), whichever comes first) becomes the shared instance and moves to the persistent
// scene; a T created later while that one lives destroys its own object, so the earlier
// instance keeps all its state.
//
// The shared instance is held as a handle: once the engine destroys its object the handle
// reads as none and the next lookup or creation takes a new one.
#pragma once
#include "platform/core/world.h"

template <class T>
class Singleton : public engine::Component {
public:
    // The shared instance. When none is held (or the held one has been destroyed), the live
    // scene objects are searched and the first T found is taken and kept alive across loads.
    // Reads as none when no T exists anywhere; using it then is a reported error.
    static engine::Handle<T> Instance() {
        if (!IsAlive(m_instance) && engine::World::CurrentOrNull()) {
            if (T* found = engine::FindObjectOfType<T>()) {
                m_instance = found;
                engine::DontDestroyOnLoad(found->gameObject());
            }
        }
        return m_instance;
    }

    // The creation step. A derived class that overrides it calls this base rule.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!IsAlive(m_instance)) {
            m_instance = self;
            engine::DontDestroyOnLoad(gameObject());
        } else if (m_instance.Get() != self) {
            engine::Destroy(gameObject());
        }
    }

protected:
    // An object already marked for destruction goes away at the end of this frame; it no
    // longer counts as the shared instance.
    static bool IsAlive(const engine::Handle<T>& h) {
        T* p = h.Get();
        return p && !p->IsDestroyPending();
    }

    static inline engine::Handle<T> m_instance;
};
