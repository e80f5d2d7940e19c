#include "gameplay/HitReaction.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Vectors.h"

namespace stampede {
namespace {

constexpr int kTemplatesUsed = 3;

}  // namespace

void HitReaction::Start() {
    rigidbodies = freezeBodies(gameObject());
    previousPosition = transform().position();
}

// docs/decisions.md, "A person's slide covers its distance, whatever the frame rate".
glm::vec3 HitReaction::slideStep(float elapsed, float duration, float distance, const glm::vec3& lastMove,
                                 float dt) {
    // The step grows linearly with the time since the hit; scaled by the
    // frame time so the whole slide is `distance` at any frame rate.
    const float growth = elapsed / duration;
    return growth * (normalizedOrZero(lastMove) * distance) * (2.0f * dt / duration);
}

void HitReaction::Update() {
    engine::Transform& t = transform();
    if (isMoving) {
        const float elapsed = engine::Time::time() - moveStartTime;
        if (elapsed >= moveDuration) {
            isMoving = false;
        } else {
            const glm::vec3 here = t.position();
            glm::vec3 lastMove = here - previousPosition;
            // Standing still in the frame of the hit would lose the first
            // steps: the slide starts along the bull's way.
            // docs/decisions.md, "A hit person's slide starts along the bull's way".
            if (normalizedOrZero(lastMove) == glm::vec3(0.0f)) lastMove = hitDirection_;
            t.setPosition(
                here + slideStep(elapsed, moveDuration, moveDistance, lastMove, engine::Time::deltaTime()));
        }
    }
    previousPosition = t.position();
}

void HitReaction::OnTriggerEnter(engine::physics::Collider& other) {
    if (!other.gameObject().CompareTag("BullHit")) return;
    hit_ = true;
    hitDirection_ = other.transform().forward();
    hitDirection_.y = 0.0f;
    if (auto* path = GetComponent<engine::animation::PathFollower>()) path->setEnabled(false);
    if (Human) Human->setEnabled(false);
    if (Arrow) Arrow->SetActive(false);
    ActivateRagdoll();
    HitRagdoll();
    InstantiateAndSetParent();
    if (HitSound) HitSound->Play();
    if (auto* box = GetComponent<engine::physics::BoxCollider>()) box->setEnabled(false);
    Invoke("DestroyMe", kRemoveAfter);
}

void HitReaction::ActivateRagdoll() { releaseBodies(rigidbodies); }

void HitReaction::HitRagdoll() {
    if (isMoving) return;
    const glm::vec3 push = transform().forward() * impactForce;
    for (auto* body : bodiesOf(gameObject())) body->AddForce(push, engine::physics::ForceMode::Impulse);
    isMoving = true;
    moveStartTime = engine::Time::time();
}

void HitReaction::InstantiateAndSetParent() {
    if (prefabToInstantiate.empty() || !parentTransform) {
        engine::Debug::LogError("Prefab or parent transform is not assigned.");
        return;
    }
    // The first three are the candidates; a shorter list offers what it has.
    const int candidates = std::min(kTemplatesUsed, static_cast<int>(prefabToInstantiate.size()));
    const ObjectTemplatePtr& chosen =
        prefabToInstantiate[static_cast<std::size_t>(engine::Random::Range(0, candidates))];
    if (!chosen || !chosen->build) {
        engine::Debug::LogError("Prefab or parent transform is not assigned.");
        return;
    }
    engine::GameObject& copy = chosen->build(*parentTransform);
    copy.transform().localPosition = glm::vec3(0.0f);
}

void HitReaction::DestroyMe() { engine::Object::Destroy(&gameObject()); }

ENGINE_REGISTER_AS(HitReaction, "TestScript") {
    cls.base<engine::Behaviour>()
        .operation("ActivateRagdoll", &HitReaction::ActivateRagdoll)
        .operation("HitRagdoll", &HitReaction::HitRagdoll)
        .operation("InstantiateAndSetParent", &HitReaction::InstantiateAndSetParent)
        .operation("DestroyMe", &HitReaction::DestroyMe)
        .field("impactForce", &HitReaction::impactForce)
        .field("moveDistance", &HitReaction::moveDistance)
        .field("moveDuration", &HitReaction::moveDuration)
        .field("isMoving", &HitReaction::isMoving)
        .field("moveStartTime", &HitReaction::moveStartTime)
        .field("parentTransform", &HitReaction::parentTransform)
        .field("rigidbodies", &HitReaction::rigidbodies)
        .field("Human", &HitReaction::Human)
        .field("Arrow", &HitReaction::Arrow)
        .field("HitSound", &HitReaction::HitSound)
        .property("isHit", &HitReaction::isHit);
}

}  // namespace stampede
