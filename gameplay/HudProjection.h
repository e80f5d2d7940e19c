#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace stampede {

// Where a point of the world shows on the HUD, as a layout anchor (0..1 on
// both axes, y down; outside that range when off screen), or nothing when
// it is behind the main camera or there is none. The HUD is laid out on a
// 16:9 reference screen.
std::optional<glm::vec2> hudAnchorOf(const glm::vec3& world);

}  // namespace stampede
