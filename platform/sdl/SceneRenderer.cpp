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
#include "engine/graphics/Sky.h"
#include "engine/graphics/ViewVolume.h"
#include "engine/physics/Rigidbody.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/ParticlePass.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/ShadowMap.h"

namespace platform::sdl {
namespace {

using engine::graphics::Mesh;
using engine::graphics::Texture;

// Lit per vertex, shadowed and hazed per pixel: the low-poly look needs no
// more, and a software renderer pays for every instruction per pixel.
// Untextured batches skip the sampler.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 model0;
layout(location = 4) in vec4 model1;
layout(location = 5) in vec4 model2;
layout(location = 6) in vec4 model3;
layout(location = 7) in vec4 color;
layout(location = 8) in vec4 vertexColor;
uniform mat4 viewProjection;
uniform mat4 shadowLookup;
uniform vec3 towardLight;
uniform vec3 cameraPosition;
out vec2 fragmentUv;
out vec4 fragmentColor;
out float fragmentDiffuse;
out vec3 shadowCoord;
out float viewDistance;
void main() {
    mat4 model = mat4(model0, model1, model2, model3);
    vec4 world = model * vec4(position, 1.0);
    vec3 worldNormal = normalize(mat3(model) * normal);
    float facing = dot(worldNormal, towardLight);
    fragmentDiffuse = max(facing, 0.0);
    // Looked up a little off the surface: faces never shadow themselves.
    shadowCoord = (shadowLookup * vec4(world.xyz + worldNormal * 0.06, 1.0)).xyz;
    fragmentColor = color * vertexColor;
    fragmentUv = uv;
    viewDistance = distance(world.xyz, cameraPosition);
    gl_Position = viewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec2 fragmentUv;
in vec4 fragmentColor;
in float fragmentDiffuse;
in vec3 shadowCoord;
in float viewDistance;
uniform sampler2D mainTexture;
uniform sampler2DShadow shadowMap;
uniform bool textured;
uniform bool shadowed;
uniform vec3 lightColor;
uniform vec3 ambient;
uniform vec3 fogColor;
uniform vec2 fogRange;
out vec4 outColor;
void main() {
    vec4 base = textured ? fragmentColor * texture(mainTexture, fragmentUv) : fragmentColor;
    float lit = 1.0;
    if (shadowed && fragmentDiffuse > 0.0 && all(greaterThan(shadowCoord, vec3(0.0))) &&
        all(lessThan(shadowCoord, vec3(1.0)))) {
        lit = texture(shadowMap, shadowCoord);
    }
    vec3 colour = base.rgb * (ambient + lightColor * (fragmentDiffuse * lit));
    float haze = clamp((viewDistance - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
    outColor = vec4(mix(colour, fogColor, haze * haze), base.a);
}
)";

// The sky fills what the scene left empty (depth still at its clear value):
// from the horizon's colour up to the zenith's, a little darker below. The
// view ray through a point of the far plane is linear across the screen, so
// the corners' rays are interpolated and only the ray's slope is left to
// each pixel.
const char* const kSkyVertex = R"(#version 300 es
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
uniform mat4 screenToWorld;
uniform vec3 cameraPosition;
out vec3 ray;
void main() {
    vec2 screen = corners[gl_VertexID];
    vec4 far = screenToWorld * vec4(screen, 1.0, 1.0);
    ray = far.xyz / far.w - cameraPosition;
    gl_Position = vec4(screen, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 ray;
uniform vec3 zenithColor;
uniform vec3 horizonColor;
out vec4 outColor;
void main() {
    float up = ray.y * inversesqrt(dot(ray, ray));
    vec3 sky = up >= 0.0 ? mix(horizonColor, zenithColor, sqrt(up)) : horizonColor * (1.0 + up * 0.3);
    outColor = vec4(sky, 1.0);
}
)";

const char* const kBlobVertex = R"(#version 300 es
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

const char* const kBlobFragment = R"(#version 300 es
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
// The shadow map covers what the camera sees nearer than this; further off
// the haze hides that nothing casts a shadow there.
constexpr float kShadowReach = 45.0f;
// A texel covers about 9 cm near the camera: enough for a person's shadow,
// and a quarter of the cost of twice the size on a software renderer.
constexpr int kShadowMapSize = 1024;
// Attribute locations of the mesh program.
constexpr GLuint kModelColumns = 3;  // 3 to 6
constexpr GLuint kInstanceColour = 7;
constexpr GLuint kVertexColour = 8;

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 colour;
};

}  // namespace

SceneRenderer::SceneRenderer() : SceneRenderer(Options{}) {}

SceneRenderer::SceneRenderer(const Options& options) : options_(options) {}

// Made on the first frame with a camera: the splash shows none, so start-up
// does not wait for these shaders to compile.
void SceneRenderer::prepare() {
    if (meshProgram_) return;
    meshProgram_ = std::make_unique<GlProgram>(kMeshVertex, kMeshFragment);
    skyProgram_ = std::make_unique<GlProgram>(kSkyVertex, kSkyFragment);
    blobProgram_ = std::make_unique<GlProgram>(kBlobVertex, kBlobFragment);
    if (options_.shadowMap) shadowMap_ = ShadowMap::make(kShadowMapSize);
    particles_ = std::make_unique<ParticlePass>();
    glGenBuffers(1, &instanceBuffer_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ++renderStats().textureUploads;
    glGenVertexArrays(1, &skyArray_);

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &blobArray_);
    glGenBuffers(1, &blobQuad_);
    glGenBuffers(1, &blobBuffer_);
    glBindVertexArray(blobArray_);
    glBindBuffer(GL_ARRAY_BUFFER, blobQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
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
    glDeleteBuffers(1, &blobBuffer_);
    glDeleteBuffers(1, &blobQuad_);
    glDeleteVertexArrays(1, &blobArray_);
    glDeleteVertexArrays(1, &skyArray_);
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
        vertices[i].colour = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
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
    glEnableVertexAttribArray(kVertexColour);
    glVertexAttribPointer(kVertexColour, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh->indices.size());
    return gpu;
}

void SceneRenderer::collect(std::vector<Shadow>& shadows) {
    for (auto& [key, batch] : batches_) {
        batch.instances.clear();
        batch.seeThrough = false;
    }
    fadedInstances_ = 0;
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
        const bool faded = renderer->opacity < 1.0f;
        Batch& batch = batches_[{filter->mesh.get(), texture.get(), renderer->castShadows, faded}];
        batch.mesh = filter->mesh.get();
        batch.texture = texture.get();
        batch.castsShadows = renderer->castShadows;
        batch.faded = faded;
        glm::vec4 colour = material ? material->color : glm::vec4(1.0f);
        if (faded) colour.a *= std::max(renderer->opacity, 0.0f);
        batch.instances.push_back({model, colour});
        batch.seeThrough = batch.seeThrough || colour.a < 1.0f;
        if (faded) ++fadedInstances_;
        if (!shadowMap_ && renderer->castShadows && inBody) addShadow(*filter->mesh, model, shadows);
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

// The instances each pass can see, in one buffer uploaded once for both:
// what lies wholly outside the camera's view, or outside the sun's for the
// shadow map, would cost a software renderer its vertex work for nothing.
void SceneRenderer::uploadInstances(const engine::graphics::ViewVolume& view,
                                    const std::optional<engine::graphics::ViewVolume>& sunView) {
    uploaded_.clear();
    const auto gather = [&](const Batch& batch, const engine::graphics::ViewVolume& volume) {
        const Mesh::Bounds& bounds = boundsOf(*batch.mesh);
        const glm::vec3 middle = (bounds.min + bounds.max) * 0.5f;
        const float reach = glm::length(bounds.max - bounds.min) * 0.5f;
        const std::size_t before = uploaded_.size();
        for (const Instance& instance : batch.instances) {
            const glm::mat4& m = instance.model;
            const float scale = std::max(
                {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
            if (volume.mayShow(glm::vec3(m * glm::vec4(middle, 1.0f)), reach * scale))
                uploaded_.push_back(instance);
        }
        return uploaded_.size() - before;
    };
    for (auto& [key, batch] : batches_) {
        batch.first = uploaded_.size();
        batch.seen = batch.instances.empty() ? 0 : gather(batch, view);
        batch.castingFirst = uploaded_.size();
        batch.casting =
            batch.instances.empty() || !sunView || !batch.castsShadows ? 0 : gather(batch, *sunView);
    }
    if (uploaded_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(Instance)),
                 uploaded_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::bindInstances(const Batch& batch, std::size_t first) {
    const GpuMesh& mesh = meshes_.at(batch.mesh);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModelColumns + column);
        glVertexAttribPointer(
            kModelColumns + column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(first * sizeof(Instance) + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(kModelColumns + column, 1);
    }
    glEnableVertexAttribArray(kInstanceColour);
    glVertexAttribPointer(
        kInstanceColour, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(first * sizeof(Instance) + offsetof(Instance, color)));
    glVertexAttribDivisor(kInstanceColour, 1);
}

void SceneRenderer::drawShadowMap(const glm::mat4& lightViewProjection) {
    shadowMap_->begin();
    glUniformMatrix4fv(shadowMap_->depthProgram().uniform("lightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    for (const auto& [key, batch] : batches_) {
        if (batch.casting == 0) continue;
        bindInstances(batch, batch.castingFirst);
        const int indexCount = meshes_.at(batch.mesh).indexCount;
        const auto count = static_cast<GLsizei>(batch.casting);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++renderStats().drawCalls;
        renderStats().triangles += static_cast<long long>(indexCount / 3) * count;
    }
    glBindVertexArray(0);
}

void SceneRenderer::drawBatches(const glm::mat4& viewProjection, const glm::mat4& shadowLookup,
                                const engine::graphics::Camera& camera, bool faded) {
    glUseProgram(meshProgram_->id());
    glUniformMatrix4fv(meshProgram_->uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(meshProgram_->uniform("shadowLookup"), 1, GL_FALSE, glm::value_ptr(shadowLookup));
    glm::vec3 towardLight{0.3f, 0.9f, 0.3f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
    if (const auto* sun = engine::graphics::Light::main()) {
        towardLight = -sun->direction();
        lightColor = sun->color * sun->intensity;
        ambient = sun->ambient;
    }
    towardLight = glm::normalize(towardLight);
    const glm::vec3 eye = camera.transform().position();
    glUniform3fv(meshProgram_->uniform("towardLight"), 1, glm::value_ptr(towardLight));
    glUniform3fv(meshProgram_->uniform("lightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(meshProgram_->uniform("ambient"), 1, glm::value_ptr(ambient));
    glUniform3fv(meshProgram_->uniform("cameraPosition"), 1, glm::value_ptr(eye));
    const auto* sky = engine::graphics::Sky::main();
    const glm::vec3 fogColor = sky != nullptr ? sky->horizonColor : glm::vec3(0.0f);
    // Without a sky nothing is hazed: the haze starts beyond anything drawn.
    const glm::vec2 fogRange = sky != nullptr
                                   ? glm::vec2(sky->fogStart, std::max(sky->fogEnd, sky->fogStart + 1.0f))
                                   : glm::vec2(1e9f, 2e9f);
    glUniform3fv(meshProgram_->uniform("fogColor"), 1, glm::value_ptr(fogColor));
    glUniform2fv(meshProgram_->uniform("fogRange"), 1, glm::value_ptr(fogRange));
    glUniform1i(meshProgram_->uniform("mainTexture"), 0);
    glUniform1i(meshProgram_->uniform("shadowMap"), 1);
    glUniform1i(meshProgram_->uniform("shadowed"), shadowMap_ ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_ ? shadowMap_->texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    const GLint texturedUniform = meshProgram_->uniform("textured");

    const auto drawBatch = [&](const Batch& batch) {
        bindInstances(batch, batch.first);
        glBindTexture(GL_TEXTURE_2D,
                      batch.texture != nullptr ? textures_.idOf(batch.texture) : whiteTexture_);
        glUniform1i(texturedUniform, batch.texture != nullptr ? 1 : 0);
        const int indexCount = meshes_.at(batch.mesh).indexCount;
        const auto count = static_cast<GLsizei>(batch.seen);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++renderStats().drawCalls;
        renderStats().triangles += static_cast<long long>(indexCount / 3) * count;
    };
    if (faded) {
        // Over the finished scene, without hiding what lies behind them.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const auto& [key, batch] : batches_) {
            if (batch.faded && batch.seen > 0) drawBatch(batch);
        }
        glDepthMask(GL_TRUE);
    } else {
        // Casters first: they are the walls and bodies that hide most of the
        // ground, which then costs no shading where it is hidden. Blending only
        // where something is see-through: a software renderer pays for it per pixel.
        for (const bool groundPass : {false, true}) {
            for (const auto& [key, batch] : batches_) {
                if (batch.seen == 0 || batch.faded || batch.castsShadows == groundPass) continue;
                if (batch.seeThrough) {
                    glEnable(GL_BLEND);
                } else {
                    glDisable(GL_BLEND);
                }
                drawBatch(batch);
            }
        }
    }
    glEnable(GL_BLEND);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::drawSky(const glm::mat4& viewProjection, const engine::graphics::Camera& camera) {
    const auto* sky = engine::graphics::Sky::main();
    if (sky == nullptr) return;
    glUseProgram(skyProgram_->id());
    const glm::mat4 screenToWorld = glm::inverse(viewProjection);
    const glm::vec3 eye = camera.transform().position();
    glUniformMatrix4fv(skyProgram_->uniform("screenToWorld"), 1, GL_FALSE, glm::value_ptr(screenToWorld));
    glUniform3fv(skyProgram_->uniform("cameraPosition"), 1, glm::value_ptr(eye));
    glUniform3fv(skyProgram_->uniform("zenithColor"), 1, glm::value_ptr(sky->zenithColor));
    glUniform3fv(skyProgram_->uniform("horizonColor"), 1, glm::value_ptr(sky->horizonColor));
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++renderStats().drawCalls;
    ++renderStats().triangles;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawBlobShadows(const std::vector<Shadow>& shadows, const glm::mat4& viewProjection) {
    if (shadows.empty()) return;
    glBindVertexArray(blobArray_);
    glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(Shadow)), shadows.data(),
                 GL_STREAM_DRAW);
    glUseProgram(blobProgram_->id());
    glUniformMatrix4fv(blobProgram_->uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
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
        const auto* texture = std::get<1>(entry.first);
        return entry.second.instances.empty() || meshes_.count(std::get<0>(entry.first)) == 0 ||
               (texture != nullptr && textures_.idOf(texture) == 0);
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

    prepare();
    forgetExpired();
    std::vector<Shadow> blobs;
    collect(blobs);
    const float aspect = static_cast<float>(windowSize.x) / static_cast<float>(std::max(windowSize.y, 1));
    const glm::mat4 viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
    std::optional<engine::graphics::ViewVolume> sunView;
    if (shadowMap_) {
        const auto* sun = engine::graphics::Light::main();
        const glm::vec3 towardLight = sun != nullptr ? -sun->direction() : glm::vec3(0.3f, 0.9f, 0.3f);
        shadowMap_->fit(*camera, aspect, towardLight, kShadowReach);
        sunView.emplace(shadowMap_->lightViewProjection());
    }
    uploadInstances(engine::graphics::ViewVolume(viewProjection), sunView);
    glm::mat4 shadowLookup(0.0f);
    if (shadowMap_ && !uploaded_.empty()) {
        drawShadowMap(shadowMap_->lightViewProjection());
        shadowMap_->end(windowSize.x, windowSize.y);
        shadowLookup = shadowMap_->lookup();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The camera's view mirrors the world, so front faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!uploaded_.empty()) drawBatches(viewProjection, shadowLookup, *camera, false);
    drawSky(viewProjection, *camera);
    drawBlobShadows(blobs, viewProjection);
    if (fadedInstances_ > 0) {
        glEnable(GL_CULL_FACE);
        drawBatches(viewProjection, shadowLookup, *camera, true);
    }
    particles_->draw(viewProjection, camera->viewMatrix());
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

}  // namespace platform::sdl
