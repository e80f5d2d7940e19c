#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine::graphics {

// Triangles with a normal and a texture coordinate per vertex. Meshes are
// shared by every MeshFilter that shows them (std::shared_ptr), so the
// renderer can draw one mesh for a whole crowd at once.
class Mesh {
public:
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    // A colour per vertex, times the material's; empty: white everywhere.
    // Lets one mesh carry several colours (a head with its hair and hat) and
    // still be drawn in one call.
    std::vector<glm::vec4> colors;
    // Three per triangle, counter-clockwise seen from outside.
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    Bounds bounds() const;
    // Adds `other`, placed by `transform`, to this mesh (composite models).
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    // The same, every added vertex in `colour`.
    void append(const Mesh& other, const glm::mat4& transform, const glm::vec4& colour);
    // Call after changing the data in place so the renderer uploads it again.
    void markChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    std::uint64_t version_ = 0;
};

}  // namespace engine::graphics
