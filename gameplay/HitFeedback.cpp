#include "gameplay/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/BullController.h"
#include "gameplay/HitEffects.h"
#include "gameplay/HitReaction.h"
#include "gameplay/Vectors.h"

namespace stampede {
namespace {

const BullController* bullOf(const engine::GameObject& hitter) {
    for (const engine::GameObject* object = &hitter; object != nullptr; object = object->parent()) {
        if (const auto* bull = object->GetComponent<BullController>()) return bull;
    }
    return nullptr;
}

}  // namespace

std::size_t HitFeedback::impactBand(float speed, std::size_t bands) {
    if (bands == 0) return 0;
    // Evenly from a walk to a charge.
    const float share = std::clamp(std::abs(speed) / 18.0f, 0.0f, 0.999f);
    return static_cast<std::size_t>(share * static_cast<float>(bands));
}

int HitFeedback::standingAround() const {
    const engine::GameObject* people = gameObject().parent();
    if (people == nullptr) return 0;
    int standing = 0;
    for (const auto& child : people->children()) {
        const auto* reaction = child->GetComponent<HitReaction>();
        if (child.get() != &gameObject() && reaction != nullptr && !reaction->isHit()) ++standing;
    }
    return standing;
}

void HitFeedback::OnTriggerEnter(engine::physics::Collider& other) {
    if (hit_ || !other.gameObject().CompareTag("BullHit")) return;
    hit_ = true;
    const BullController* bull = bullOf(other.gameObject());
    const float speed = bull != nullptr ? std::abs(bull->speed()) : 0.0f;
    if (HitSound && !impactClips.empty()) HitSound->clip = impactClips[impactBand(speed, impactClips.size())];
    glm::vec3 heading = other.transform().forward();
    heading.y = 0.0f;
    launch_ = normalizedOrZero(heading) * (0.35f * speed) + glm::vec3(0.0f, 1.5f + 0.3f * speed, 0.0f);
    launchPending_ = true;
    if (HitEffects* effects = HitEffects::instance()) effects->personHit(gameObject(), standingAround());
}

void HitFeedback::FixedUpdate() {
    if (!launchPending_) return;
    launchPending_ = false;
    for (auto* body : bodiesOf(gameObject())) {
        if (!body->isKinematic()) body->AddForce(launch_, engine::physics::ForceMode::VelocityChange);
    }
}

ENGINE_REGISTER_AS(HitFeedback, "HitFeedback") {
    cls.base<engine::Behaviour>().field("HitSound", &HitFeedback::HitSound);
}

}  // namespace stampede
