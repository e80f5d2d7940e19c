#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;
namespace physics {
class Collider;
}
namespace detail {
class PhaseList;
}

// Something attached to a game object. `Awake` runs once, when its object
// first becomes active in a loaded scene; `OnDestroy` when it goes away.
class Component : public Object {
public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    template <class T>
    T* GetComponent() const;

    bool isAwake() const { return awake_; }

protected:
    // Runs just before Awake; the single-instance helper uses it.
    virtual void onCreated() {}
    virtual void Awake() {}
    virtual void OnDestroy() {}

private:
    friend class Runtime;
    friend class GameObject;
    // The frame loop asks this of every component it walks; a dynamic_cast
    // down a deep class tree costs many times more.
    virtual Behaviour* asBehaviour() { return nullptr; }

    GameObject* owner_ = nullptr;
    bool awake_ = false;
};

// A component with an enabled flag and the per-frame callbacks.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this component; it runs at once up to
    // its first wait.
    void StartCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Calls the registered operation `operation` of this component after
    // `delaySeconds` of game time (the next frame when <= 0).
    void Invoke(const std::string& operation, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& operation);
    bool IsInvoking(const std::string& operation) const;

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // A behaviour that does not override one of these is found out by its
    // first call and then left out of that phase of the frame loop.
    virtual void FixedUpdate() { lacking_ |= kLacksFixedUpdate; }
    virtual void Update() { lacking_ |= kLacksUpdate; }
    virtual void LateUpdate() { lacking_ |= kLacksLateUpdate; }
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Another collider began to overlap a trigger on this object, or this
    // object's collider began to overlap a trigger.
    virtual void OnTriggerEnter(physics::Collider& /*other*/) {}

public:
    ~Behaviour() override;

private:
    friend class Runtime;
    friend class detail::PhaseList;
    Behaviour* asBehaviour() final { return this; }

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    // Bits of lacking_, one per phase of the frame loop, in the phases' order.
    static constexpr std::uint8_t kLacksFixedUpdate = 1;
    static constexpr std::uint8_t kLacksUpdate = 2;
    static constexpr std::uint8_t kLacksLateUpdate = 4;

    bool enabled_ = true;
    bool started_ = false;
    std::uint8_t lacking_ = 0;         // phases found not implemented
    std::size_t slot_ = kNoSlot;       // index in the frame loop's list once awake
    std::size_t startSlot_ = kNoSlot;  // index in the list waiting for Start, while there
    std::uint64_t wakeOrder_ = 0;
    std::size_t phaseSlots_[3] = {kNoSlot, kNoSlot, kNoSlot};  // index in each phase's list
};

}  // namespace engine

// Components are always used together with their game object.
#include "engine/GameObject.h"
