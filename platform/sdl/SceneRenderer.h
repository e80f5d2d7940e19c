#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "platform/sdl/GlTextureCache.h"

namespace engine {
class GameObject;
}

namespace engine::graphics {
class Camera;
class Texture;
class ViewVolume;
}  // namespace engine::graphics

namespace platform::sdl {

class GlProgram;
class ParticlePass;
class ShadowMap;

// The 3D part of a frame, under the UI: the loaded scenes' meshes as the main
// camera sees them, lit by the sun, with the shadows the sun casts from a
// shadow map (or, where none can be made, a soft blob under every physics
// body), behind them the sky's gradient and over the distance its haze.
// Objects that share a mesh and a texture are drawn in one instanced call, so
// a crowd costs a handful of draw calls; meshes and textures go to the GPU
// once and again only when they change. A renderer's opacity below 1 draws
// its mesh last, blended over the rest without hiding it.
class SceneRenderer {
public:
    // The colour behind everything when no camera is on (menus without 3D).
    static constexpr glm::vec4 kDefaultClearColor{0.05f, 0.06f, 0.1f, 1.0f};

    struct Options {
        // Off: blob shadows only, as on a driver without depth textures.
        bool shadowMap = true;
    };

    SceneRenderer();
    explicit SceneRenderer(const Options& options);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void draw(glm::ivec2 windowSize);
    // Whether the sun's shadows come from a shadow map (known after the first
    // frame with a camera).
    bool castsRealShadows() const { return shadowMap_ != nullptr; }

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
        bool castsShadows = true;
        bool seeThrough = false;  // an instance's colour has alpha below 1
        bool faded = false;       // drawn after everything solid (MeshRenderer::opacity)
        // This frame's instances the camera can see and those that can cast
        // into the shadow map, as runs of the instance buffer.
        std::size_t first = 0, seen = 0;
        std::size_t castingFirst = 0, casting = 0;
        std::vector<Instance> instances;
    };
    using BatchKey = std::tuple<const engine::graphics::Mesh*, const engine::graphics::Texture*, bool, bool>;

    void prepare();
    GpuMesh& meshFor(const std::shared_ptr<engine::graphics::Mesh>& mesh);
    void collect(std::vector<Shadow>& shadows);
    void collectObject(const engine::GameObject& object, const glm::mat4& parentToWorld, bool inBody,
                       std::vector<Shadow>& shadows);
    void addShadow(const engine::graphics::Mesh& mesh, const glm::mat4& model, std::vector<Shadow>& shadows);
    const engine::graphics::Mesh::Bounds& boundsOf(const engine::graphics::Mesh& mesh);
    void uploadInstances(const engine::graphics::ViewVolume& view,
                         const std::optional<engine::graphics::ViewVolume>& sunView);
    void bindInstances(const Batch& batch, std::size_t first);
    void drawShadowMap(const glm::mat4& lightViewProjection);
    // The solid batches, or (`faded`) the faded ones over what is drawn.
    void drawBatches(const glm::mat4& viewProjection, const glm::mat4& shadowLookup,
                     const engine::graphics::Camera& camera, bool faded);
    void drawSky(const glm::mat4& viewProjection, const engine::graphics::Camera& camera);
    void drawBlobShadows(const std::vector<Shadow>& shadows, const glm::mat4& viewProjection);
    void forgetExpired();

    Options options_;
    std::unique_ptr<GlProgram> meshProgram_;
    std::unique_ptr<GlProgram> skyProgram_;
    std::unique_ptr<GlProgram> blobProgram_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<ParticlePass> particles_;
    unsigned int instanceBuffer_ = 0;
    unsigned int blobArray_ = 0, blobBuffer_ = 0, blobQuad_ = 0;
    unsigned int skyArray_ = 0;
    unsigned int whiteTexture_ = 0;
    std::map<const engine::graphics::Mesh*, GpuMesh> meshes_;
    GlTextureCache textures_{GlTextureCache::Edges::Repeat};
    std::map<BatchKey, Batch> batches_;
    std::vector<Instance> uploaded_;
    std::size_t fadedInstances_ = 0;
};

}  // namespace platform::sdl
