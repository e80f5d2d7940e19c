#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace stampede {

// Sits on a person beside its hit reaction and makes the first hit land: it
// picks the thud that suits the bull's speed before the reaction plays it,
// tells the level's HitEffects, and in the next step, once the reaction has
// freed the ragdoll, throws it higher and farther the faster the bull ran.
// Add it before the hit reaction, which hears the same contact after it.
class HitFeedback : public engine::Behaviour {
public:
    // The person's hit sound, played by the hit reaction.
    engine::Ref<engine::AudioSource> HitSound;
    // From a soft thud to a hard crunch.
    std::vector<engine::AudioClipPtr> impactClips;

    // The thud for a bull running at `speed`.
    static std::size_t impactBand(float speed, std::size_t bands);

protected:
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void FixedUpdate() override;

private:
    int standingAround() const;

    bool hit_ = false;
    bool launchPending_ = false;
    glm::vec3 launch_{0.0f};
};

}  // namespace stampede
