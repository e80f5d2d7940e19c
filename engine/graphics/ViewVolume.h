#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::graphics {

// What a view-projection matrix (perspective or orthographic) can show: the
// six planes of its clip volume in world space, so a renderer can leave out
// what lies wholly outside before it costs any vertex work.
class ViewVolume {
public:
    explicit ViewVolume(const glm::mat4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes; a
    // sphere near a corner may pass without showing, which costs only time.
    bool mayShow(const glm::vec3& centre, float radius) const;

private:
    // Normalised, facing inwards: inside where dot(xyz, point) + w >= 0.
    std::array<glm::vec4, 6> planes_;
};

}  // namespace engine::graphics
