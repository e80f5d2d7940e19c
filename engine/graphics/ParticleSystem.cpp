#include "engine/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine::graphics {
namespace {

std::vector<ParticleSystem*>& enabledSystems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::active() { return enabledSystems(); }

void ParticleSystem::OnEnable() { enabledSystems().push_back(this); }

void ParticleSystem::OnDisable() {
    std::erase(enabledSystems(), this);
    particles_.clear();
}

void ParticleSystem::Emit(int count, const glm::vec3& at, const glm::vec3& direction, float speed,
                          float spread) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> share(0.6f, 1.0f);
    const float length = glm::length(direction);
    const glm::vec3 ahead = length > 1e-5f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < count; ++i) {
        glm::vec3 scatter{unit(random_), unit(random_), unit(random_)};
        glm::vec3 way = ahead + scatter * spread * 1.5f;
        if (glm::length(way) < 1e-4f) way = ahead;
        Particle p;
        p.position = at;
        p.velocity = glm::normalize(way) * speed * share(random_);
        p.life = life * share(random_);
        p.size = size * share(random_);
        p.color = color;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    const float keep = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

ENGINE_REGISTER_AS(ParticleSystem, "ParticleSystem") {
    cls.base<Behaviour>()
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("size", &ParticleSystem::size)
        .field("life", &ParticleSystem::life);
}

}  // namespace engine::graphics
