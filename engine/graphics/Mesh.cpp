#include "engine/graphics/Mesh.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine::graphics {

Mesh::Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices.front(), vertices.front()};
    for (const glm::vec3& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

void Mesh::append(const Mesh& other, const glm::mat4& transform, const glm::vec4& colour) {
    const std::size_t first = vertices.size();
    append(other, transform);
    colors.resize(first, glm::vec4(1.0f));
    colors.resize(vertices.size(), colour);
}

void Mesh::append(const Mesh& other, const glm::mat4& transform) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    if (!other.colors.empty() || !colors.empty()) {
        colors.resize(vertices.size(), glm::vec4(1.0f));
        for (std::size_t i = 0; i < other.vertices.size(); ++i)
            colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
    }
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    for (std::size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(glm::vec3(transform * glm::vec4(other.vertices[i], 1.0f)));
        normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i])
                                                   : glm::vec3(0.0f, 1.0f, 0.0f));
        uv.push_back(i < other.uv.size() ? other.uv[i] : glm::vec2(0.0f));
    }
    // A mirroring transform turns triangles inside out; keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    markChanged();
}

}  // namespace engine::graphics
