#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <vector>

#include "engine/Component.h"

namespace engine::graphics {

// The looks a particle can take; a renderer draws each kind in one call.
enum class ParticleKind { Dust, Star };
inline constexpr int kParticleKinds = 2;

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;
    float size = 0.2f;
    glm::vec4 color{1.0f};
    // 0 when born, 1 when gone.
    float progress() const { return age / life; }
};

// Short-lived sprites in world space (a burst of dust, a ring of stars):
// emitted in bursts, they fly, fall, slow down and fade. They move in the
// frame update, so they stand still with a held object. Its own random
// source leaves the game's random sequence alone.
class ParticleSystem final : public Behaviour {
public:
    ParticleKind kind = ParticleKind::Dust;
    float gravity = -6.0f;
    // Fraction of the velocity lost per second.
    float drag = 2.0f;
    glm::vec4 color{1.0f};
    float size = 0.3f;
    float life = 0.8f;

    // `count` particles from `at`, thrown along `direction` at about `speed`,
    // spread over a cone of `spread` (0 straight, 1 every way).
    void Emit(int count, const glm::vec3& at, const glm::vec3& direction, float speed, float spread);
    const std::vector<Particle>& particles() const { return particles_; }

    // The systems on active objects, in the order they were enabled.
    static const std::vector<ParticleSystem*>& active();

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Particle> particles_;
    std::minstd_rand random_{12345u};
};

}  // namespace engine::graphics
