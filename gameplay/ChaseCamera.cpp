#include "gameplay/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/LevelObstacles.h"
#include "gameplay/MyGamePlay.h"

namespace stampede {

glm::vec3 ChaseCamera::clearOfWalls(const LevelObstacles& level, const glm::vec3& look,
                                    const glm::vec3& wanted, float margin) {
    glm::vec3 spot = wanted;
    const glm::vec2 inside = level.halfSize - margin;
    spot.x = glm::clamp(spot.x, -inside.x, inside.x);
    spot.z = glm::clamp(spot.z, -inside.y, inside.y);
    const float hit = level.firstHit(look, spot);
    if (hit < 1.0f) {
        const float length = glm::length(spot - look);
        const float keep = length > 0.0f ? glm::max(0.0f, hit * length - margin) / length : 0.0f;
        spot = look + (spot - look) * keep;
    }
    return spot;
}

void ChaseCamera::shake(float strength) { shake_ = std::max(shake_, strength); }

void ChaseCamera::LateUpdate() {
    if (!target) return;
    if (!level_) {
        if (engine::GameObject* level = MyGamePlay::playedLevel())
            level_ = level->GetComponentInChildren<LevelObstacles>();
    }
    const engine::Transform& bull = target->transform();
    glm::vec3 behind = bull.rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    behind.y = 0.0f;
    behind = glm::length(behind) > 1e-4f ? glm::normalize(behind) : glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 body = bull.position() + glm::vec3(0.0f, lookHeight, 0.0f);
    const glm::vec3 look = body - behind * lookAhead;
    const glm::vec3 wanted = bull.position() + behind * distance + glm::vec3(0.0f, height, 0.0f);

    engine::Transform& t = transform();
    glm::vec3 position = wanted;
    if (placed_) {
        const float follow = 1.0f - std::exp(-followSharpness * engine::Time::deltaTime());
        position = glm::mix(t.position(), wanted, follow);
    }
    placed_ = true;
    // The wall check comes after the easing, so the camera never ends inside one.
    if (level_) position = clearOfWalls(*level_, body, position, wallMargin);
    // Pulled in close, the camera looks down from above instead of from inside the bull.
    const float near = glm::length(position - body);
    if (near < minimumDistance) position.y += std::sqrt(minimumDistance * minimumDistance - near * near);
    t.setPosition(position);
    if (shake_ > 1e-3f) {
        // Shaken in real time, so slow motion does not drag it out.
        const float dt = engine::Time::unscaledDeltaTime();
        shakeTime_ += dt;
        const glm::vec3 jolt{std::sin(shakeTime_ * 71.0f), std::sin(shakeTime_ * 53.0f + 1.0f) * 0.6f,
                             std::sin(shakeTime_ * 61.0f + 2.0f)};
        t.setPosition(position + jolt * shake_);
        shake_ *= std::exp(-12.0f * dt);
    }
    const glm::vec3 view = look - position;
    if (glm::length(view) > 1e-4f) {
        t.LookAt(look);
    }
}

ENGINE_REGISTER_AS(ChaseCamera, "ChaseCamera") {
    cls.base<engine::Behaviour>()
        .field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("followSharpness", &ChaseCamera::followSharpness)
        .field("minimumDistance", &ChaseCamera::minimumDistance);
}

}  // namespace stampede
