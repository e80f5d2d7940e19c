#include "platform/sdl/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/ParticlePass.h"
#include "platform/sdl/RenderStats.h"

namespace platform::sdl {
namespace {

using engine::graphics::Mesh;
using engine::graphics::Texture;

// Lit per vertex: the low-poly look needs no more, and a software renderer
// pays for every instruction per pixel. Untextured batches skip the sampler.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 model0;
layout(location = 4) in vec4 model1;
layout(location = 5) in vec4 model2;
layout(location = 6) in vec4 model3;
layout(location = 7) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 towardLight;
uniform vec3 lightColor;
uniform vec3 ambient;
out vec2 fragmentUv;
out vec4 fragmentColor;
void main() {
    mat4 model = mat4(model0, model1, model2, model3);
    vec3 worldNormal = normalize(mat3(model) * normal);
    float diffuse = max(dot(worldNormal, towardLight), 0.0);
    fragmentColor = vec4(color.rgb * (ambient + lightColor * diffuse), color.a);
    fragmentUv = uv;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec2 fragmentUv;
in vec4 fragmentColor;
uniform sampler2D mainTexture;
uniform bool textured;
out vec4 outColor;
void main() {
    outColor = textured ? fragmentColor * texture(mainTexture, fragmentUv) : fragmentColor;
}
)";

const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 centre;
layout(location = 2) in vec2 radius;
uniform mat4 viewProjection;
out vec2 fragmentCorner;
out float darkness;
void main() {
    fragmentCorner = corner;
    darkness = centre.w;
    vec3 world = centre.xyz + vec3(corner.x * radius.x, 0.0, corner.y * radius.y);
    gl_Position = viewProjection * vec4(world, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 fragmentCorner;
in float darkness;
out vec4 outColor;
void main() {
    float edge = 1.0 - smoothstep(0.5, 1.0, length(fragmentCorner));
    outColor = vec4(0.0, 0.0, 0.0, darkness * edge);
}
)";

// Blob shadows lie just above the ground and fade as their body rises.
constexpr float kGroundHeight = 0.02f;
constexpr float kShadowDarkness = 0.45f;
constexpr float kShadowFadeHeight = 4.0f;

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

}  // namespace

SceneRenderer::SceneRenderer()
    : meshProgram_(std::make_unique<GlProgram>(kMeshVertex, kMeshFragment)),
      shadowProgram_(std::make_unique<GlProgram>(kShadowVertex, kShadowFragment)),
      particles_(std::make_unique<ParticlePass>()) {
    glGenBuffers(1, &instanceBuffer_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ++renderStats().textureUploads;

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &shadowArray_);
    glGenBuffers(1, &shadowQuad_);
    glGenBuffers(1, &shadowBuffer_);
    glBindVertexArray(shadowArray_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Shadow));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Shadow, centre)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Shadow, radius)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &shadowBuffer_);
    glDeleteBuffers(1, &shadowQuad_);
    glDeleteVertexArrays(1, &shadowArray_);
}

SceneRenderer::GpuMesh& SceneRenderer::meshFor(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh.get()];
    if (gpu.vertexArray != 0 && gpu.version == mesh->version() && !gpu.source.expired()) return gpu;
    if (gpu.vertexArray == 0) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    gpu.source = mesh;
    gpu.version = mesh->version();
    gpu.boundsKnown = false;
    std::vector<Vertex> vertices(mesh->vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh->vertices[i];
        vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        vertices[i].uv = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0.0f);
    }
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh->indices.size());
    return gpu;
}

void SceneRenderer::collect(std::vector<Shadow>& shadows) {
    for (auto& [key, batch] : batches_) batch.instances.clear();
    for (engine::Scene* scene : engine::SceneManager::loadedScenes()) {
        for (const auto& root : scene->rootObjects()) collectObject(*root, glm::mat4(1.0f), false, shadows);
    }
}

// One walk down the hierarchy: each object's world matrix is its parent's
// times its own, and whether it is part of a physics body is inherited, so a
// crowd of rigs costs no repeated climbs up to the root.
void SceneRenderer::collectObject(const engine::GameObject& object, const glm::mat4& parentToWorld,
                                  bool inBody, std::vector<Shadow>& shadows) {
    if (!object.activeInHierarchy()) return;
    const engine::Transform& transform = object.transform();
    const glm::mat4 model = parentToWorld * transform.localMatrix();
    inBody = inBody || object.GetComponent<engine::physics::Rigidbody>() != nullptr;
    const auto* renderer = object.GetComponent<engine::graphics::MeshRenderer>();
    const auto* filter = renderer != nullptr ? object.GetComponent<engine::graphics::MeshFilter>() : nullptr;
    if (renderer != nullptr && renderer->enabled() && filter != nullptr && filter->mesh) {
        const auto& material = renderer->sharedMaterial;
        const std::shared_ptr<Texture> texture = material ? material->mainTexture : nullptr;
        meshFor(filter->mesh);
        if (texture) textures_.idFor(texture);
        Batch& batch = batches_[{filter->mesh.get(), texture.get()}];
        batch.mesh = filter->mesh.get();
        batch.texture = texture.get();
        batch.instances.push_back({model, material ? material->color : glm::vec4(1.0f)});
        if (renderer->castShadows && inBody) addShadow(*filter->mesh, model, shadows);
    }
    for (const auto& child : object.children()) collectObject(*child, model, inBody, shadows);
}

void SceneRenderer::addShadow(const Mesh& mesh, const glm::mat4& model, std::vector<Shadow>& shadows) {
    const Mesh::Bounds& bounds = boundsOf(mesh);
    const glm::vec3 centre = glm::vec3(model * glm::vec4((bounds.min + bounds.max) * 0.5f, 1.0f));
    const float height = std::max(centre.y - kGroundHeight, 0.0f);
    const float fade = std::clamp(1.0f - height / kShadowFadeHeight, 0.0f, 1.0f);
    if (fade <= 0.0f) return;
    const glm::vec3 scale{glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2]))};
    const glm::vec3 extent = (bounds.max - bounds.min) * scale * 0.5f;
    // Round and a little larger than the part, as under a sun high overhead.
    const float radius = std::max({extent.x, extent.z, extent.y * 0.5f}) * 1.2f;
    shadows.push_back({{centre.x, kGroundHeight, centre.z, kShadowDarkness * fade}, {radius, radius}});
}

const engine::graphics::Mesh::Bounds& SceneRenderer::boundsOf(const Mesh& mesh) {
    GpuMesh& gpu = meshes_.at(&mesh);
    if (!gpu.boundsKnown) {
        gpu.bounds = mesh.bounds();
        gpu.boundsKnown = true;
    }
    return gpu.bounds;
}

void SceneRenderer::drawBatches(const glm::mat4& viewProjection) {
    uploaded_.clear();
    for (const auto& [key, batch] : batches_)
        uploaded_.insert(uploaded_.end(), batch.instances.begin(), batch.instances.end());
    if (uploaded_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(Instance)),
                 uploaded_.data(), GL_STREAM_DRAW);

    glUseProgram(meshProgram_->id());
    glUniformMatrix4fv(meshProgram_->uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glm::vec3 towardLight{0.3f, 0.9f, 0.3f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
    if (const auto* sun = engine::graphics::Light::main()) {
        towardLight = -sun->direction();
        lightColor = sun->color * sun->intensity;
        ambient = sun->ambient;
    }
    towardLight = glm::normalize(towardLight);
    glUniform3fv(meshProgram_->uniform("towardLight"), 1, glm::value_ptr(towardLight));
    glUniform3fv(meshProgram_->uniform("lightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(meshProgram_->uniform("ambient"), 1, glm::value_ptr(ambient));
    glUniform1i(meshProgram_->uniform("mainTexture"), 0);
    const GLint texturedUniform = meshProgram_->uniform("textured");
    glActiveTexture(GL_TEXTURE0);

    std::size_t first = 0;
    for (const auto& [key, batch] : batches_) {
        if (batch.instances.empty()) continue;
        const GpuMesh& mesh = meshes_.at(batch.mesh);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(3 + column);
            glVertexAttribPointer(
                3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(first * sizeof(Instance) + column * sizeof(glm::vec4)));
            glVertexAttribDivisor(3 + column, 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(
            7, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(first * sizeof(Instance) + offsetof(Instance, color)));
        glVertexAttribDivisor(7, 1);
        glBindTexture(GL_TEXTURE_2D,
                      batch.texture != nullptr ? textures_.idOf(batch.texture) : whiteTexture_);
        glUniform1i(texturedUniform, batch.texture != nullptr ? 1 : 0);
        const auto count = static_cast<GLsizei>(batch.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++renderStats().drawCalls;
        renderStats().triangles += static_cast<long long>(mesh.indexCount / 3) * count;
        first += batch.instances.size();
    }
    glBindVertexArray(0);
}

void SceneRenderer::drawShadows(const std::vector<Shadow>& shadows, const glm::mat4& viewProjection) {
    if (shadows.empty()) return;
    glBindVertexArray(shadowArray_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(Shadow)), shadows.data(),
                 GL_STREAM_DRAW);
    glUseProgram(shadowProgram_->id());
    glUniformMatrix4fv(shadowProgram_->uniform("viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows.size()));
    ++renderStats().drawCalls;
    renderStats().triangles += static_cast<long long>(shadows.size()) * 2;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::forgetExpired() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vertexArray);
        glDeleteBuffers(1, &it->second.vertices);
        glDeleteBuffers(1, &it->second.indices);
        it = meshes_.erase(it);
    }
    textures_.prune();
    std::erase_if(batches_, [&](const auto& entry) {
        return entry.second.instances.empty() || meshes_.count(entry.first.first) == 0 ||
               (entry.first.second != nullptr && textures_.idOf(entry.first.second) == 0);
    });
}

void SceneRenderer::draw(glm::ivec2 windowSize) {
    glViewport(0, 0, windowSize.x, windowSize.y);
    const engine::graphics::Camera* camera = engine::graphics::Camera::main();
    const glm::vec4 clear = camera != nullptr ? camera->backgroundColor : kDefaultClearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera == nullptr) return;

    forgetExpired();
    std::vector<Shadow> shadows;
    collect(shadows);
    const float aspect = static_cast<float>(windowSize.x) / static_cast<float>(std::max(windowSize.y, 1));
    const glm::mat4 viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The camera's view mirrors the world, so front faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawBatches(viewProjection);
    drawShadows(shadows, viewProjection);
    particles_->draw(viewProjection, camera->viewMatrix());
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

}  // namespace platform::sdl
