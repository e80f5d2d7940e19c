#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/ObjectTemplate.h"

namespace engine::animation {
class Animator;
}
namespace engine::physics {
class Rigidbody;
}

namespace stampede {

// A person's whole reaction to the bull: on a touch of the bull's "BullHit"
// volume the person stops walking, falls as a ragdoll, is thrown forward and
// slides on, leaves a decoration, cries out, and is removed six seconds later.
class HitReaction : public engine::Behaviour {
public:
    static constexpr float kRemoveAfter = 6.0f;

    float impactForce = 10.0f;
    // How far the slide after a hit carries the person in all.
    float moveDistance = 5.0f;
    float moveDuration = 1.0f;
    glm::vec3 previousPosition{0.0f};
    bool isMoving = false;
    float moveStartTime = 0.0f;
    std::vector<ObjectTemplatePtr> prefabToInstantiate;
    engine::Ref<engine::GameObject> parentTransform;
    std::vector<engine::Ref<engine::physics::Rigidbody>> rigidbodies;
    engine::Ref<engine::animation::Animator> Human;
    engine::Ref<engine::GameObject> Arrow;
    engine::Ref<engine::AudioSource> HitSound;

    void ActivateRagdoll();
    void HitRagdoll();
    void InstantiateAndSetParent();
    void DestroyMe();

    // Knocked over at least once; the autopilot leaves such a person alone.
    bool isHit() const { return hit_; }

    // The slide of one frame: grows with the time since the hit, along the
    // way the person moved in the last frame, and adds up to `distance` over
    // `duration` whatever the frame rate.
    static glm::vec3 slideStep(float elapsed, float duration, float distance, const glm::vec3& lastMove,
                               float dt);

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;

private:
    bool hit_ = false;
    // The bull's heading at the last hit, on the ground.
    glm::vec3 hitDirection_{0.0f};
};

}  // namespace stampede
