#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "platform/sdl/GlTextureCache.h"

namespace engine {
class GameObject;
}

namespace engine::graphics {
class Texture;
}  // namespace engine::graphics

namespace platform::sdl {

class GlProgram;
class ParticlePass;

// The 3D part of a frame, under the UI: the loaded scenes' meshes as the main
// camera sees them, lit by the sun, with a soft blob shadow under every
// physics body. Objects that share a mesh and a texture are drawn in one
// instanced call, so a crowd costs a handful of draw calls; meshes and
// textures go to the GPU once and again only when they change.
class SceneRenderer {
public:
    // The colour behind everything when no camera is on (menus without 3D).
    static constexpr glm::vec4 kDefaultClearColor{0.05f, 0.06f, 0.1f, 1.0f};

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void draw(glm::ivec2 windowSize);

    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    struct Shadow {
        glm::vec4 centre;  // x, y, z, darkness
        glm::vec2 radius;  // along world x and z
    };

private:
    struct GpuMesh {
        std::weak_ptr<engine::graphics::Mesh> source;
        std::uint64_t version = 0;
        unsigned int vertexArray = 0, vertices = 0, indices = 0;
        int indexCount = 0;
        bool boundsKnown = false;
        engine::graphics::Mesh::Bounds bounds;
    };
    struct Batch {
        const engine::graphics::Mesh* mesh = nullptr;
        const engine::graphics::Texture* texture = nullptr;
        std::vector<Instance> instances;
    };

    GpuMesh& meshFor(const std::shared_ptr<engine::graphics::Mesh>& mesh);
    void collect(std::vector<Shadow>& shadows);
    void collectObject(const engine::GameObject& object, const glm::mat4& parentToWorld, bool inBody,
                       std::vector<Shadow>& shadows);
    void addShadow(const engine::graphics::Mesh& mesh, const glm::mat4& model, std::vector<Shadow>& shadows);
    const engine::graphics::Mesh::Bounds& boundsOf(const engine::graphics::Mesh& mesh);
    void drawBatches(const glm::mat4& viewProjection);
    void drawShadows(const std::vector<Shadow>& shadows, const glm::mat4& viewProjection);
    void forgetExpired();

    std::unique_ptr<GlProgram> meshProgram_;
    std::unique_ptr<GlProgram> shadowProgram_;
    std::unique_ptr<ParticlePass> particles_;
    unsigned int instanceBuffer_ = 0;
    unsigned int shadowArray_ = 0, shadowBuffer_ = 0, shadowQuad_ = 0;
    unsigned int whiteTexture_ = 0;
    std::map<const engine::graphics::Mesh*, GpuMesh> meshes_;
    GlTextureCache textures_{GlTextureCache::Edges::Repeat};
    std::map<std::pair<const engine::graphics::Mesh*, const engine::graphics::Texture*>, Batch> batches_;
    std::vector<Instance> uploaded_;
};

}  // namespace platform::sdl
