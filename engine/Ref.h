#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Object.h"
#include "engine/TypeName.h"

namespace engine {

// Thrown when code dereferences a handle whose target was never set or has
// been destroyed. The frame loop catches it per callback and logs it.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Weak handle to a scene object: reads as empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr) {
            raw_ = target;
            liveness_ = target->liveness();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return liveness_ && liveness_->alive ? raw_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }

    void reset() {
        raw_ = nullptr;
        liveness_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T& require() const {
        T* target = get();
        if (target == nullptr) {
            throw MissingReferenceError("missing reference: the " + typeName<T>() +
                                        (raw_ == nullptr ? " was never set" : " has been destroyed"));
        }
        return *target;
    }

    T* raw_ = nullptr;
    std::shared_ptr<Liveness> liveness_;
};

}  // namespace engine
