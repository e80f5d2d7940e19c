#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/ObjectMemory.h"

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

    // Scene objects come and go by the thousand: see engine/ObjectMemory.h.
    static void* operator new(std::size_t size) { return allocateObject(size); }
    static void operator delete(void* block, std::size_t size) noexcept { freeObject(block, size); }

    bool isAlive() const { return alive_; }
    // Made on the first request (handles are made on the main thread): most
    // objects never get a handle, and a level's unload then reads and writes
    // only the objects themselves, not a flag block apiece besides.
    const std::shared_ptr<Liveness>& liveness() const;

protected:
    Object() = default;

private:
    friend class Runtime;
    void markDestroyed();

    mutable std::shared_ptr<Liveness> liveness_;
    bool alive_ = true;
    bool destroyRequested_ = false;
};

}  // namespace engine
