#include "engine/Component.h"

#include "engine/Runtime.h"
#include "engine/detail/Lifecycle.h"

namespace engine {

Object::~Object() { markDestroyed(); }

const std::shared_ptr<Liveness>& Object::liveness() const {
    if (!liveness_) {
        liveness_ = std::allocate_shared<Liveness>(ObjectAllocator<Liveness>());
        liveness_->alive = alive_;
    }
    return liveness_;
}

void Object::markDestroyed() {
    alive_ = false;
    if (liveness_) liveness_->alive = false;
}

void Object::Destroy(Object* target, float delaySeconds) {
    if (target != nullptr) detail::Lifecycle::requestDestroy(*target, delaySeconds);
}

Transform& Component::transform() const { return owner_->transform(); }

Behaviour::~Behaviour() {
    // Normally already out of the frame loop; this covers one freed some other way.
    if (slot_ != kNoSlot || startSlot_ != kNoSlot) {
        detail::Lifecycle::forgetBehaviour(*this);
    }
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    detail::Lifecycle::enabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy() && isAwake();
}

void Behaviour::StartCoroutine(Coroutine routine) {
    Runtime::current().scheduler().startCoroutine(*this, std::move(routine));
}

void Behaviour::StopAllCoroutines() { Runtime::current().scheduler().stopCoroutines(*this); }

void Behaviour::Invoke(const std::string& operation, float delaySeconds) {
    Runtime::current().scheduler().invoke(*this, operation, delaySeconds);
}

void Behaviour::CancelInvoke() { Runtime::current().scheduler().cancelInvoke(*this, nullptr); }

void Behaviour::CancelInvoke(const std::string& operation) {
    Runtime::current().scheduler().cancelInvoke(*this, &operation);
}

bool Behaviour::IsInvoking(const std::string& operation) const {
    return Runtime::current().scheduler().isInvoking(*this, operation);
}

}  // namespace engine
