#include "gameplay/BullMotion.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "gameplay/LevelObstacles.h"

namespace stampede {
namespace {

float towards(float value, float target, float maxStep) {
    if (value < target) return std::min(value + maxStep, target);
    return std::max(value - maxStep, target);
}

}  // namespace

glm::vec2 BullMotion::forward() const {
    const float radians = glm::radians(yaw);
    return {std::sin(radians), std::cos(radians)};
}

void BullMotion::step(const Steering& input, float dt) {
    const float throttle = std::clamp(input.throttle, -1.0f, 1.0f);
    if (throttle > 0.0f) {
        speed += (speed < 0.0f ? brakeDeceleration : acceleration) * throttle * dt;
    } else if (throttle < 0.0f) {
        speed += (speed > 0.0f ? brakeDeceleration : acceleration * 0.5f) * throttle * dt;
    } else {
        speed = towards(speed, 0.0f, coastDeceleration * dt);
    }
    speed = std::clamp(speed, -reverseSpeed, topSpeed);

    steer = towards(steer, std::clamp(input.steer, -1.0f, 1.0f), steerResponse * dt);
    // No turning on the spot; full turning from a trot; stiffer at a gallop.
    const float grip = std::clamp(std::abs(speed) / 3.0f, 0.0f, 1.0f);
    const float stiffness = 1.0f - gallopStiffness * std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f);
    const float direction = speed < 0.0f ? -1.0f : 1.0f;
    // +x is to the right of +z, so turning right is a positive angle about +y.
    yaw += turnRate * steer * grip * stiffness * direction * dt;
    yaw = std::fmod(yaw, 360.0f);
    position += forward() * speed * dt;
}

void BullMotion::collide(glm::vec2 resolvedPosition, glm::vec2 attemptedPosition) {
    const glm::vec2 push = resolvedPosition - attemptedPosition;
    const float length = glm::length(push);
    position = resolvedPosition;
    if (length < 1e-6f) return;
    // Speed into the wall is lost; speed along it is kept.
    const float into = -glm::dot(forward(), push / length);
    if (into > 0.0f) speed *= 1.0f - std::clamp(into, 0.0f, 1.0f) * 0.9f;
}

void BullMotion::stepAmong(const Steering& input, float dt, const LevelObstacles& level, float radius) {
    step(input, dt);
    const glm::vec2 attempted = position;
    if (auto out = level.pushOut(attempted, radius)) collide(*out, attempted);
}

}  // namespace stampede
