#include "gameplay/RagDollController.h"

#include "engine/Registry.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PathFollower.h"
#include "engine/physics/Collider.h"
#include "gameplay/PersonRagdoll.h"
#include "gameplay/Vectors.h"

namespace stampede {

void RagDollController::pull(engine::GameObject& person, const glm::vec3& from) {
    auto* body = person.GetComponent<engine::physics::Rigidbody>();
    if (body == nullptr) return;
    body->AddForce(normalizedOrZero(transform().position() - from) * flyAwayForce, forceMode);
}

void RagDollController::OnTriggerEnter(engine::physics::Collider& other) {
    if (!other.gameObject().CompareTag("People")) return;
    Temp = &other.gameObject();
    StartCoroutine(Ragdoll());
    hasBeenTriggered = true;
    pull(*Temp, other.transform().position());
}

// Each step works on whoever entered last when it runs.
engine::Coroutine RagDollController::Ragdoll() {
    if (Temp) {
        if (auto* box = Temp->GetComponent<engine::physics::BoxCollider>()) box->setEnabled(false);
        if (auto* ragdoll = Temp->GetComponent<PersonRagdoll>()) ragdoll->ActivateRagdoll();
    }
    co_await engine::WaitForSeconds{kStopWalkingAfter};
    if (Temp) {
        if (auto* animator = Temp->GetComponent<engine::animation::Animator>()) animator->setEnabled(false);
        if (auto* path = Temp->GetComponent<engine::animation::PathFollower>()) path->setEnabled(false);
    }
}

void RagDollController::Update() {
    if (hasBeenTriggered && Temp) pull(*Temp, Temp->transform().position());
}

ENGINE_REGISTER_AS(RagDollController, "RagDollController") {
    cls.base<engine::Behaviour>()
        .field("flyAwayForce", &RagDollController::flyAwayForce)
        .field("flyAwayDistance", &RagDollController::flyAwayDistance)
        .field("forceMode", &RagDollController::forceMode)
        .field("hasBeenTriggered", &RagDollController::hasBeenTriggered)
        .field("HitSound", &RagDollController::HitSound)
        .field("Temp", &RagDollController::Temp);
}

}  // namespace stampede
