#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"

namespace engine::animation {

// Walks its object through world-space waypoints at a steady speed, turning
// it (about the vertical only) towards where it goes. A loop starts over
// after the last point; a one-way path stops there. Disabled, it leaves the
// object where it is.
class PathFollower final : public Behaviour {
public:
    float speed = 1.4f;        // metres per second
    float turnSpeed = 360.0f;  // degrees per second
    bool loop = true;

    void setWaypoints(std::vector<glm::vec3> points);
    // The waypoint it is heading for.
    int currentIndex() const { return static_cast<int>(next_); }
    bool isFinished() const { return finished_; }

protected:
    void Update() override;

private:
    std::vector<glm::vec3> waypoints_;
    std::size_t next_ = 0;
    bool finished_ = false;
};

}  // namespace engine::animation
