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

bool BullMotion::charge() {
    if (charging() || restLeft > 0.0f) return false;
    chargeLeft = chargeSeconds;
    restLeft = chargeSeconds + chargeCooldown;
    return true;
}

void BullMotion::step(const Steering& input, float dt) {
    const bool burst = charging();
    chargeLeft = std::max(0.0f, chargeLeft - dt);
    restLeft = std::max(0.0f, restLeft - dt);
    const float throttle = std::clamp(input.throttle, -1.0f, 1.0f);
    // A charge runs flat out whatever the stick says.
    if (burst) {
        speed += (speed < 0.0f ? brakeDeceleration : chargeAcceleration) * dt;
    } else if (throttle > 0.0f) {
        speed += (speed < 0.0f ? brakeDeceleration : acceleration) * throttle * dt;
    } else if (throttle < 0.0f) {
        speed += (speed > 0.0f ? brakeDeceleration : acceleration * 0.5f) * throttle * dt;
    } else {
        speed = towards(speed, 0.0f, coastDeceleration * dt);
    }
    // After a charge the bull eases back to its gallop.
    const float ceiling = burst ? chargeTopSpeed : std::max(topSpeed, speed - brakeDeceleration * dt);
    speed = std::clamp(speed, -reverseSpeed, ceiling);

    steer = towards(steer, std::clamp(input.steer, -1.0f, 1.0f), steerResponse * dt);
    // Turning on the spot; full turning from a trot; stiffer at a gallop.
    const float grip = spotTurn + (1.0f - spotTurn) * std::clamp(std::abs(speed) / 3.0f, 0.0f, 1.0f);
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
    const glm::vec2 normal = push / length;
    const glm::vec2 velocity = forward() * speed;
    const float into = -glm::dot(velocity, normal);
    if (into <= 0.0f) return;
    // The velocity into the wall is lost; the velocity along it is kept, and
    // a glancing bull turns to run along the wall instead of grinding on it.
    const glm::vec2 along = velocity + normal * into;
    const float alongSpeed = glm::length(along);
    const float squareness = into / std::max(std::abs(speed), 1e-6f);
    if (squareness >= headOn || alongSpeed < 1e-3f) {
        speed = speed < 0.0f ? -alongSpeed : alongSpeed;
        return;
    }
    const glm::vec2 heading = speed < 0.0f ? -along : along;
    yaw = glm::degrees(std::atan2(heading.x, heading.y));
    speed = speed < 0.0f ? -alongSpeed : alongSpeed;
}

void BullMotion::stepAmong(const Steering& input, float dt, const LevelObstacles& level, float radius) {
    step(input, dt);
    const glm::vec2 attempted = position;
    if (auto out = level.pushOut(attempted, radius)) collide(*out, attempted);
}

}  // namespace stampede
