#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

namespace platform::sdl {

class GlProgram;

// Draws the particles of every active particle system as camera-facing
// sprites after the opaque scene: one instanced call per particle kind,
// soft puffs of dust and five-pointed stars, fading as they age.
class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    // `view` gives the camera's right and up axes the sprites face along.
    void draw(const glm::mat4& viewProjection, const glm::mat4& view);

    struct Sprite {
        glm::vec4 centre;  // x, y, z, half size
        glm::vec4 color;
    };

private:
    std::unique_ptr<GlProgram> program_;
    unsigned int vertexArray_ = 0, quad_ = 0, instances_ = 0;
    std::vector<Sprite> sprites_;
};

}  // namespace platform::sdl
