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
    if (PhysicsWorld* physics = world()) physics->remove(handle_);
}

void Rigidbody::OnEnable() {
    if (handle_.empty()) handle_ = Runtime::current().physics().add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* physics = world()) {
        if (const auto motion = physics->remove(handle_)) {
            velocity_ = motion->velocity;
            angularVelocity_ = motion->angularVelocity;
        }
    }
    handle_ = {};
}

PhysicsWorld* Rigidbody::world() const { return PhysicsWorld::holding(handle_); }

void Rigidbody::tellSettings() {
    if (PhysicsWorld* physics = world()) physics->settingsChanged(handle_);
}

bool Rigidbody::isSimulated() const {
    const PhysicsWorld* physics = world();
    return physics != nullptr && physics->isSimulated(handle_);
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
    tellSettings();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (PhysicsWorld* physics = world()) physics->kindChanged(handle_);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    tellSettings();
}

void Rigidbody::setCollidesWhileKinematic(bool collides) {
    collidesWhileKinematic_ = collides;
    tellSettings();
}

void Rigidbody::setPushesWhileKinematic(bool pushes) {
    pushesWhileKinematic_ = pushes;
    tellSettings();
}

void Rigidbody::setFreezeRotation(bool frozen) {
    freezeRotation_ = frozen;
    tellSettings();
}

void Rigidbody::setDrag(float drag) {
    if (!validNumber(drag, 0.0f, "drag", drag_)) return;
    drag_ = drag;
    tellSettings();
}

void Rigidbody::setAngularDrag(float drag) {
    if (!validNumber(drag, 0.0f, "angular drag", angularDrag_)) return;
    angularDrag_ = drag;
    tellSettings();
}

glm::vec3 Rigidbody::velocity() const { return isSimulated() ? world()->velocity(handle_) : velocity_; }

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (!isFinite(velocity)) {
        Debug::LogError("Rigidbody on '" + gameObject().path() + "': velocity " + toText(velocity) +
                        " is not a finite vector; ignored");
        return;
    }
    velocity_ = velocity;
    if (isSimulated()) world()->setVelocity(handle_, velocity);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return isSimulated() ? world()->angularVelocity(handle_) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    if (!isFinite(velocity)) {
        Debug::LogError("Rigidbody on '" + gameObject().path() + "': angular velocity " + toText(velocity) +
                        " is not a finite vector; ignored");
        return;
    }
    angularVelocity_ = velocity;
    if (isSimulated()) world()->setAngularVelocity(handle_, velocity);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!isFinite(force)) {
        Debug::LogError("Rigidbody on '" + gameObject().path() + "': AddForce " + toText(force) +
                        " is not a finite vector; ignored");
        return;
    }
    if (isKinematic_) return;
    if (PhysicsWorld* physics = world()) physics->addForce(handle_, force, mode);
}

bool Rigidbody::IsSleeping() const { return isSimulated() && world()->isSleeping(handle_); }

void Rigidbody::Sleep() {
    if (isSimulated()) world()->setSleeping(handle_, true);
}

void Rigidbody::WakeUp() {
    if (isSimulated()) world()->setSleeping(handle_, false);
}

ENGINE_REGISTER_AS(Rigidbody, "Rigidbody") {
    cls.property("isKinematic", &Rigidbody::isKinematic);
    cls.property("mass", &Rigidbody::mass);
    cls.property("useGravity", &Rigidbody::useGravity);
    cls.property("freezeRotation", &Rigidbody::freezeRotation);
    cls.property("collidesWhileKinematic", &Rigidbody::collidesWhileKinematic);
    cls.property("pushesWhileKinematic", &Rigidbody::pushesWhileKinematic);
    cls.operation("WakeUp", &Rigidbody::WakeUp);
    cls.operation("Sleep", &Rigidbody::Sleep);
}

}  // namespace engine::physics
