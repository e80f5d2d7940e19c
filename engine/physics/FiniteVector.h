#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <string>

namespace engine::physics {

// Physics values from scripts are checked before they reach the simulation:
// one NaN would spread to every body it touches.
inline bool isFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline std::string toText(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace engine::physics
