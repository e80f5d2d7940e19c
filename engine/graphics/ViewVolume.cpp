#include "engine/graphics/ViewVolume.h"

#include <glm/geometric.hpp>

namespace engine::graphics {

ViewVolume::ViewVolume(const glm::mat4& viewProjection) {
    // A point is inside where -w <= x, y, z <= w in clip space: each side is
    // the last row plus or minus another row (glm keeps columns).
    const auto row = [&](int i) {
        return glm::vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i],
                         viewProjection[3][i]);
    };
    const glm::vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[static_cast<std::size_t>(axis * 2)] = w + row(axis);
        planes_[static_cast<std::size_t>(axis * 2 + 1)] = w - row(axis);
    }
    for (glm::vec4& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool ViewVolume::mayShow(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& plane : planes_) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

}  // namespace engine::graphics
