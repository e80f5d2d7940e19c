#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace stampede {

class BullController;

// What makes a hit land, on top of the hit reaction itself: a burst of dust
// and stars, a moment of hit-stop for the bull, a camera shake that grows
// with the bull's speed, a "+1" over the person and a combo count for hits
// close together, a higher launch of the ragdoll the faster the bull ran,
// and a second of slow motion on the level's last knock-down. Only looks
// and feel: game time keeps every timer as it was (slow motion slows the
// whole game clock alike). The particle systems belong on an object the
// pause holds; this component stays outside it and stops on its own.
class HitEffects : public engine::Behaviour {
public:
    static constexpr float kComboWindow = 1.5f;
    static constexpr float kHitStopSeconds = 0.07f;
    static constexpr float kSlowMotionScale = 1.0f / 3.0f;
    static constexpr float kSlowMotionSeconds = 1.0f;

    engine::Ref<engine::GameObject> Bull;
    engine::Ref<engine::graphics::ParticleSystem> Dust;
    engine::Ref<engine::graphics::ParticleSystem> Stars;
    // Labels on the HUD, reused in turn.
    std::vector<engine::Ref<engine::Text>> Pops;
    engine::Ref<engine::Text> Combo;

    static HitEffects* instance();

    // The bull just knocked `person` over; `standingAfter` are the people
    // still on their feet.
    void personHit(engine::GameObject& person, int standingAfter);

    int combo() const { return combo_; }
    bool slowMotion() const { return slowLeft_ > 0.0f; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct PopState {
        glm::vec3 at{0.0f};
        float age = -1.0f;
    };
    void launch(engine::GameObject& person, const glm::vec3& heading, float speed);
    void showPop(const glm::vec3& at);
    void placePops();
    void endSlowMotion();

    std::vector<PopState> popStates_;
    std::size_t nextPop_ = 0;
    int combo_ = 0;
    float lastHit_ = -100.0f;
    float comboShown_ = 0.0f;
    float hitStopLeft_ = 0.0f;
    float slowLeft_ = 0.0f;
};

}  // namespace stampede
