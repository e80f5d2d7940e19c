#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"

namespace engine {

// The single reachable instance of a controller: `_instance` is set when the
// component is created (the newest wins, without a duplicate check), and
// `instance()` falls back to the first such component in the loaded scenes
// when it is unset or destroyed, caching what it finds.
template <class T, class Base = Behaviour>
class SingleInstance : public Base {
public:
    static inline Ref<T> _instance;

    static T* instance() {
        if (T* current = _instance.get()) return current;
        _instance = FindObjectOfType<T>();
        return _instance.get();
    }

protected:
    void onCreated() override {
        _instance = static_cast<T*>(this);
        Base::onCreated();
    }
};

}  // namespace engine
