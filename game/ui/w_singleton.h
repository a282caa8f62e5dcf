// wSingleton<T>: the widget framework's once-per-run component. The first T becomes the
// instance and survives scene loads; a later one destroys its own object.
#pragma once
#include "platform/core/world.h"

namespace Tandril::Widget {

template <class T>
class wSingleton : public engine::Component {
public:
    static T* Instance() {
        if (!m_instance.Get() && engine::World::CurrentOrNull())
            if (T* found = engine::FindObjectOfType<T>()) {
                m_instance = found;
                engine::DontDestroyOnLoad(found->gameObject());
            }
        return m_instance.Get();
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!m_instance.Get()) {
            m_instance = self;
            engine::DontDestroyOnLoad(gameObject());
        } else if (m_instance.Get() != self) {
            engine::Destroy(gameObject());
        }
    }

protected:
    static inline engine::Handle<T> m_instance;
};

}  // namespace Tandril::Widget
