#include "engine/animation/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine::animation {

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
    const float wanted = std::atan2(flat.x, flat.y);
    const glm::vec3 forward = t.forward();
    const float now = std::atan2(forward.x, forward.z);
    float turn = std::remainder(wanted - now, glm::two_pi<float>());
    const float most = glm::radians(turnSpeed) * Time::deltaTime();
    turn = std::clamp(turn, -most, most);
    t.setRotation(glm::angleAxis(now + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
}

ENGINE_REGISTER_AS(PathFollower, "PathFollower") {
    cls.field("speed", &PathFollower::speed);
    cls.field("loop", &PathFollower::loop);
    cls.property("currentIndex", &PathFollower::currentIndex);
    cls.property("isFinished", &PathFollower::isFinished);
}

}  // namespace engine::animation
