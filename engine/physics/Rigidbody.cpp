#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/physics/FiniteVector.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {
Rigidbody::~Rigidbody() {
    if (registered_) {
        if (Runtime* runtime = Runtime::tryCurrent()) runtime->physics().remove(*this);
    }
}

void Rigidbody::OnEnable() { Runtime::current().physics().add(*this); }
void Rigidbody::OnDisable() {
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    Runtime::current().physics().remove(*this);
}

bool Rigidbody::validNumber(float value, float least, const char* what, float kept) const {
    if (std::isfinite(value) && value >= least) return true;
    Debug::LogError("Rigidbody on '" + gameObject().path() + "': " + what + " must be a finite number " +
                    (least > 0.0f ? "above 0" : ">= 0") + ", got " + std::to_string(value) + "; kept " +
                    std::to_string(kept));
    return false;
}

void Rigidbody::setMass(float mass) {
    if (!validNumber(mass, 1e-6f, "mass", mass_)) return;
    mass_ = mass;
    if (registered_) Runtime::current().physics().settingsChanged(*this);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (registered_) Runtime::current().physics().kindChanged(*this);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (registered_) Runtime::current().physics().settingsChanged(*this);
}

void Rigidbody::setCollidesWhileKinematic(bool collides) {
    collidesWhileKinematic_ = collides;
    if (registered_) Runtime::current().physics().settingsChanged(*this);
}

void Rigidbody::setFreezeRotation(bool frozen) {
    freezeRotation_ = frozen;
    if (registered_) Runtime::current().physics().settingsChanged(*this);
}

void Rigidbody::setDrag(float drag) {
    if (!validNumber(drag, 0.0f, "drag", drag_)) return;
    drag_ = drag;
    if (registered_) Runtime::current().physics().settingsChanged(*this);
}

void Rigidbody::setAngularDrag(float drag) {
    if (!validNumber(drag, 0.0f, "angular drag", angularDrag_)) return;
    angularDrag_ = drag;
    if (registered_) Runtime::current().physics().settingsChanged(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (id_ == kNoBody) return velocity_;
    return Runtime::current().physics().backend()->velocity(id_);
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (!isFinite(velocity)) {
        Debug::LogError("Rigidbody on '" + gameObject().path() + "': velocity " + toText(velocity) +
                        " is not a finite vector; ignored");
        return;
    }
    velocity_ = velocity;
    if (id_ != kNoBody) Runtime::current().physics().backend()->setVelocity(id_, velocity);
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (id_ == kNoBody) return angularVelocity_;
    return Runtime::current().physics().backend()->angularVelocity(id_);
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    if (!isFinite(velocity)) {
        Debug::LogError("Rigidbody on '" + gameObject().path() + "': angular velocity " + toText(velocity) +
                        " is not a finite vector; ignored");
        return;
    }
    angularVelocity_ = velocity;
    if (id_ != kNoBody) Runtime::current().physics().backend()->setAngularVelocity(id_, velocity);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!isFinite(force)) {
        Debug::LogError("Rigidbody on '" + gameObject().path() + "': AddForce " + toText(force) +
                        " is not a finite vector; ignored");
        return;
    }
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

bool Rigidbody::IsSleeping() const {
    return id_ != kNoBody && Runtime::current().physics().backend()->isSleeping(id_);
}

void Rigidbody::Sleep() {
    if (id_ != kNoBody) Runtime::current().physics().backend()->setSleeping(id_, true);
}

void Rigidbody::WakeUp() {
    if (id_ != kNoBody) Runtime::current().physics().backend()->setSleeping(id_, false);
}

ENGINE_REGISTER_AS(Rigidbody, "Rigidbody") {
    cls.property("isKinematic", &Rigidbody::isKinematic);
    cls.property("mass", &Rigidbody::mass);
    cls.property("useGravity", &Rigidbody::useGravity);
    cls.property("freezeRotation", &Rigidbody::freezeRotation);
    cls.property("collidesWhileKinematic", &Rigidbody::collidesWhileKinematic);
    cls.operation("WakeUp", &Rigidbody::WakeUp);
    cls.operation("Sleep", &Rigidbody::Sleep);
}

}  // namespace engine::physics
