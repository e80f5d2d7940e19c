#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace engine::graphics {
class Camera;
}

namespace platform::sdl {

class GlProgram;

// The sun's view of the world near the camera, as depths in a texture: what
// the scene renderer draws once a frame before the scene and then looks up
// per pixel to tell lit from shadowed.
class ShadowMap {
public:
    // Null where the driver cannot render depths to a texture.
    static std::unique_ptr<ShadowMap> make(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Aims the sun's view at the part of the camera's view nearer than
    // `reach`, snapped to whole texels so shadows do not crawl as it moves.
    void fit(const engine::graphics::Camera& camera, float aspect, const glm::vec3& towardLight, float reach);
    // World to the sun's clip space, for drawing into the map.
    const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
    // World to the map's texture coordinates and depth (0 to 1), for looking up.
    glm::mat4 lookup() const;

    // Binds the map's framebuffer, clears it and sets up depth-only drawing
    // with `depthProgram()`; end() puts the screen back.
    void begin();
    void end(int screenWidth, int screenHeight);
    const GlProgram& depthProgram() const { return *program_; }
    unsigned int texture() const { return texture_; }

private:
    ShadowMap() = default;

    int size_ = 0;
    unsigned int framebuffer_ = 0;
    unsigned int texture_ = 0;
    std::unique_ptr<GlProgram> program_;
    glm::mat4 lightViewProjection_{1.0f};
};

}  // namespace platform::sdl
