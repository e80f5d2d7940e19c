#include "engine/animation/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine::animation {
namespace {

// The turn about +y that faces +z along `heading`, a unit (x, z) direction,
// from the half-angle formulas, each where it is precise.
glm::quat facing(glm::vec2 heading) {
    const float cosHalf = std::sqrt(std::max(0.0f, 0.5f * (1.0f + heading.y)));
    const float sinHalf =
        cosHalf > 0.5f ? heading.x / (2.0f * cosHalf)
                       : std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - heading.y))), heading.x);
    return {cosHalf, 0.0f, sinHalf, 0.0f};
}

}  // namespace

void PathFollower::setWaypoints(std::vector<glm::vec3> points) {
    waypoints_ = std::move(points);
    next_ = 0;
    finished_ = waypoints_.empty();
}

void PathFollower::Update() {
    if (finished_ || waypoints_.empty()) return;
    Transform& t = transform();
    float travel = std::max(0.0f, speed) * Time::deltaTime();
    glm::vec3 position = t.position();
    glm::vec3 heading(0.0f);
    // A short hop between close waypoints may pass several in one frame.
    for (std::size_t guard = 0; travel > 0.0f && guard <= waypoints_.size(); ++guard) {
        const glm::vec3 toTarget = waypoints_[next_] - position;
        const float distance = glm::length(toTarget);
        if (distance > 1e-6f) heading = toTarget / distance;
        if (distance > travel) {
            position += heading * travel;
            break;
        }
        position = waypoints_[next_];
        travel -= distance;
        if (next_ + 1 < waypoints_.size()) {
            ++next_;
        } else if (loop) {
            next_ = 0;
        } else {
            finished_ = true;
            break;
        }
    }
    t.setPosition(position);

    const glm::vec2 flat(heading.x, heading.z);
    if (glm::dot(flat, flat) < 1e-10f) return;
    // Headings as (x, z) on the ground: the turn between them is read off
    // their cross and dot products, and a heading within reach is faced
    // without any angle taken at all.
    const glm::vec2 wanted = glm::normalize(flat);
    const glm::vec3 forward = t.forward();
    glm::vec2 now(forward.x, forward.z);
    now = glm::dot(now, now) > 1e-12f ? glm::normalize(now) : glm::vec2(0.0f, 1.0f);
    const float turn = std::atan2(wanted.x * now.y - wanted.y * now.x, glm::dot(wanted, now));
    const float most = glm::radians(turnSpeed) * Time::deltaTime();
    if (std::abs(turn) <= most) {
        t.setRotation(facing(wanted));
    } else {
        t.setRotation(facing(now) * glm::angleAxis(std::copysign(most, turn), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

ENGINE_REGISTER_AS(PathFollower, "PathFollower") {
    cls.field("speed", &PathFollower::speed);
    cls.field("loop", &PathFollower::loop);
    cls.property("currentIndex", &PathFollower::currentIndex);
    cls.property("isFinished", &PathFollower::isFinished);
}

}  // namespace engine::animation
