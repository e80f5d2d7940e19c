#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class GameObject;
}

namespace stampede {

// Where a point of the world shows on the HUD, as a layout anchor (0..1 on
// both axes, y down; outside that range when off screen), projected as the
// main camera draws it on the screen's real shape, or nothing when it is
// behind the camera or there is none.
std::optional<glm::vec2> hudAnchorOf(const glm::vec3& world);

// The same projection, taken from the main camera once and asked for many
// points (every person's marker, every frame).
class HudProjection {
public:
    HudProjection();
    std::optional<glm::vec2> anchorOf(const glm::vec3& world) const;

private:
    std::optional<glm::mat4> worldToClip_;
};

// A rectangle of HUD anchors (y down).
struct AnchorBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{1.0f};
    bool contains(glm::vec2 anchor) const;
    glm::vec2 clamp(glm::vec2 anchor) const;
};

// Where an element of the HUD that follows the world (a pop, a marker) may
// sit: inside the screen and clear of the banners its canvas keeps out of,
// with `inset` reference pixels to spare so the whole element stays inside.
AnchorBox hudSafeBox(const engine::GameObject& element, glm::vec2 inset);

}  // namespace stampede
