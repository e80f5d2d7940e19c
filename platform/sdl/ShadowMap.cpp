#include "platform/sdl/ShadowMap.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "platform/sdl/GlProgram.h"

namespace platform::sdl {
namespace {

const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 3) in vec4 model0;
layout(location = 4) in vec4 model1;
layout(location = 5) in vec4 model2;
layout(location = 6) in vec4 model3;
uniform mat4 lightViewProjection;
void main() {
    gl_Position = lightViewProjection * mat4(model0, model1, model2, model3) * vec4(position, 1.0);
}
)";

const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Casters this far behind the viewed part (towards the sun) still shadow it:
// a tall building outside the view throws its shadow into it.
constexpr float kCasterMargin = 60.0f;

}  // namespace

std::unique_ptr<ShadowMap> ShadowMap::make(int size) {
    std::unique_ptr<ShadowMap> map(new ShadowMap());
    map->size_ = size;
    glGenTextures(1, &map->texture_);
    glBindTexture(GL_TEXTURE_2D, map->texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
    // Compared in the sampler with linear filtering: four texels blended per look-up.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &map->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, map->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete || glGetError() != GL_NO_ERROR) return nullptr;
    map->program_ = std::make_unique<GlProgram>(kDepthVertex, kDepthFragment);
    return map;
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void ShadowMap::fit(const engine::graphics::Camera& camera, float aspect, const glm::vec3& towardLight,
                    float reach) {
    // A sphere around the viewed slice keeps the map's size the same however
    // the camera turns, so only its position moves.
    const engine::Transform& eye = camera.transform();
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    const float farPlane = std::min(camera.farClipPlane, reach);
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float corner = std::sqrt(1.0f + tanY * tanY * (1.0f + aspect * aspect));
    const float middle = (nearPlane + farPlane) * 0.5f;
    const glm::vec3 centre = eye.position() + eye.forward() * middle;
    const float radius = std::max(farPlane * corner - middle, 1.0f);

    const glm::vec3 toward = glm::normalize(towardLight);
    const glm::vec3 up = std::abs(toward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -toward, up);
    // Whole texels: the sun's view moves in steps of one texel.
    const float texel = 2.0f * radius / static_cast<float>(size_);
    glm::vec3 anchor = glm::vec3(view * glm::vec4(centre, 1.0f));
    anchor.x = std::floor(anchor.x / texel) * texel;
    anchor.y = std::floor(anchor.y / texel) * texel;
    const glm::mat4 projection =
        glm::ortho(anchor.x - radius, anchor.x + radius, anchor.y - radius, anchor.y + radius,
                   -anchor.z - radius - kCasterMargin, -anchor.z + radius);
    lightViewProjection_ = projection * view;
}

glm::mat4 ShadowMap::lookup() const {
    const glm::mat4 toUnit =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return toUnit * lightViewProjection_;
}

void ShadowMap::begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Pushed away from the sun, so a lit face does not shadow itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(program_->id());
}

void ShadowMap::end(int screenWidth, int screenHeight) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
}

}  // namespace platform::sdl
