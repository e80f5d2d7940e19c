#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"

namespace stampede {

// A volume that throws whoever tagged "People" walks into it: the person
// falls as a ragdoll at once, stops walking half a second later, and the
// last one to enter is pulled towards the volume from then on. People it
// throws stay in the scene.
class RagDollController : public engine::Behaviour {
public:
    static constexpr float kStopWalkingAfter = 0.5f;

    float flyAwayForce = 10.0f;
    // Declared for the scene; no step uses it.
    float flyAwayDistance = 5.0f;
    engine::physics::ForceMode forceMode = engine::physics::ForceMode::Impulse;
    bool hasBeenTriggered = false;
    // Declared for the scene; no step plays it.
    engine::Ref<engine::AudioSource> HitSound;
    engine::Ref<engine::GameObject> Temp;

protected:
    void Update() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;

private:
    engine::Coroutine Ragdoll();
    void pull(engine::GameObject& person, const glm::vec3& from);
};

}  // namespace stampede
