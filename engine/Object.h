#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/detail/ObjectMemory.h"

namespace engine {

// Shared liveness flag of a scene object. Handles and event subscriptions
// keep it, not the object, so they can tell a destroyed target from a live
// one without owning it.
struct Liveness {
    // Written on the main thread only; atomic because events may be raised
    // (and so read it) from other threads.
    std::atomic<bool> alive{true};
};

// Base of everything that lives in a scene (game objects and components).
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Destroys a game object (with its children and components) or a single
    // component at the end of the frame, or after `delaySeconds` of game time.
    static void Destroy(Object* target, float delaySeconds = 0.0f);

    // Scene objects come and go by the thousand: see engine/detail/ObjectMemory.h.
    static void* operator new(std::size_t size) { return detail::allocateObject(size); }
    static void operator delete(void* block, std::size_t size) noexcept { detail::freeObject(block, size); }

    bool isAlive() const { return liveness_->alive; }
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

protected:
    Object() = default;

private:
    friend class Runtime;
    std::shared_ptr<Liveness> liveness_ = std::allocate_shared<Liveness>(detail::ObjectAllocator<Liveness>());
    bool destroyRequested_ = false;
};

}  // namespace engine
