#include "platform/sdl/ParticlePass.h"

#include <GLES3/gl3.h>

#include <array>
#include <glm/gtc/type_ptr.hpp>

#include "engine/graphics/ParticleSystem.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/RenderStats.h"

namespace platform::sdl {
namespace {

using engine::graphics::ParticleKind;

const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 centre;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 right;
uniform vec3 up;
out vec2 fragmentCorner;
out vec4 fragmentColor;
void main() {
    fragmentCorner = corner;
    fragmentColor = color;
    vec3 world = centre.xyz + (right * corner.x + up * corner.y) * centre.w;
    gl_Position = viewProjection * vec4(world, 1.0);
}
)";

// One program for both kinds; `star` picks the shape.
const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 fragmentCorner;
in vec4 fragmentColor;
uniform bool star;
out vec4 outColor;
void main() {
    float r = length(fragmentCorner);
    float shape;
    if (star) {
        float a = atan(fragmentCorner.y, fragmentCorner.x);
        float edge = 0.45 + 0.45 * pow(abs(cos(2.5 * a)), 3.0);
        shape = 1.0 - smoothstep(edge - 0.08, edge, r);
    } else {
        shape = 1.0 - smoothstep(0.3, 1.0, r);
    }
    if (shape <= 0.01) discard;
    outColor = vec4(fragmentColor.rgb, fragmentColor.a * shape);
}
)";

}  // namespace

ParticlePass::ParticlePass() : program_(std::make_unique<GlProgram>(kSpriteVertex, kSpriteFragment)) {
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &quad_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite),
                          reinterpret_cast<const void*>(offsetof(Sprite, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &quad_);
    glDeleteBuffers(1, &instances_);
}

void ParticlePass::draw(const glm::mat4& viewProjection, const glm::mat4& view) {
    // Sorted by kind into one buffer: each kind's sprites are one run.
    std::array<std::vector<Sprite>, engine::graphics::kParticleKinds> byKind;
    for (const engine::graphics::ParticleSystem* system : engine::graphics::ParticleSystem::active()) {
        auto& sprites = byKind[static_cast<std::size_t>(system->kind)];
        for (const engine::graphics::Particle& p : system->particles()) {
            const float fade = 1.0f - p.progress();
            sprites.push_back({glm::vec4(p.position, p.size * (0.6f + 0.4f * fade)),
                               glm::vec4(glm::vec3(p.color), p.color.a * fade)});
        }
    }
    sprites_.clear();
    for (const auto& sprites : byKind) sprites_.insert(sprites_.end(), sprites.begin(), sprites.end());
    if (sprites_.empty()) return;

    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites_.size() * sizeof(Sprite)), sprites_.data(),
                 GL_STREAM_DRAW);
    glUseProgram(program_->id());
    glUniformMatrix4fv(program_->uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The view's first rows are the camera's right and up axes in world space.
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
    glUniform3fv(program_->uniform("right"), 1, glm::value_ptr(right));
    glUniform3fv(program_->uniform("up"), 1, glm::value_ptr(up));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    std::size_t first = 0;
    for (std::size_t kind = 0; kind < byKind.size(); ++kind) {
        const auto count = byKind[kind].size();
        if (count == 0) continue;
        glUniform1i(program_->uniform("star"), kind == static_cast<std::size_t>(ParticleKind::Star) ? 1 : 0);
        // The instance attributes start at this kind's run.
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite),
                              reinterpret_cast<const void*>(first * sizeof(Sprite)));
        glVertexAttribPointer(
            2, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite),
            reinterpret_cast<const void*>(first * sizeof(Sprite) + offsetof(Sprite, color)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
        ++renderStats().drawCalls;
        ++renderStats().particleDrawCalls[kind];
        renderStats().triangles += static_cast<long long>(count) * 2;
        first += count;
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace platform::sdl
