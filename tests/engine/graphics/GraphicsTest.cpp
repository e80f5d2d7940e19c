#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine::graphics;

class GraphicsTest : public stampede::test::EngineFixture {};

// Every triangle of a closed shape faces away from its centre, its vertex
// normals agree with it, and the shape spans what was asked.
TEST_F(GraphicsTest, GeneratedShapesAreClosedOutwardAndTheRightSize) {
    const struct {
        std::string what;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 extent;
    } cases[] = {
        {"box", makeBox({1, 2, 3}), {1, 2, 3}},
        {"sphere low", makeSphere(0.5f, Detail::Low), {1, 1, 1}},
        {"sphere high", makeSphere(2.0f, Detail::High), {4, 4, 4}},
        {"capsule low", makeCapsule(0.1f, 0.6f, Detail::Low), {0.2f, 0.6f, 0.2f}},
        {"capsule medium", makeCapsule(0.5f, 3.0f, Detail::Medium), {1, 3, 1}},
        {"cylinder", makeCylinder(0.5f, 2.0f, Detail::Low), {1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh& mesh = *c.mesh;
        ASSERT_EQ(mesh.vertices.size(), mesh.normals.size());
        ASSERT_EQ(mesh.vertices.size(), mesh.uv.size());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        const Mesh::Bounds b = mesh.bounds();
        const glm::vec3 size = b.max - b.min;
        // Round shapes cut into few segments are a little narrower than asked.
        EXPECT_NEAR(size.y, c.extent.y, 1e-4f);
        EXPECT_LE(size.x, c.extent.x + 1e-4f);
        EXPECT_GE(size.x, c.extent.x * 0.85f);
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.vertices[mesh.indices[i]];
            const glm::vec3 p = mesh.vertices[mesh.indices[i + 1]];
            const glm::vec3 q = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 face = glm::cross(p - a, q - a);
            ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
            const glm::vec3 centre = (a + p + q) / 3.0f;
            EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3 << " faces inward";
            EXPECT_GT(glm::dot(face, mesh.normals[mesh.indices[i]]), 0.0f) << "normal of triangle " << i / 3;
        }
    }
}

// A crowd of 200 people with eleven capsule limbs must fit the software
// renderer's budget of 50-100k triangles.
TEST_F(GraphicsTest, LowDetailLimbsFitTheCrowdBudget) {
    const std::size_t limb = makeCapsule(0.08f, 0.45f, Detail::Low)->triangleCount();
    EXPECT_GE(limb, 24u);
    EXPECT_LE(limb, 48u);
    EXPECT_LT(makeSphere(1.0f, Detail::Low)->triangleCount(),
              makeSphere(1.0f, Detail::High)->triangleCount());
    EXPECT_EQ(makePlane(10, 10, 4)->triangleCount(), 32u);
}

TEST_F(GraphicsTest, CompositesKeepPartsFacingOutEvenWhenMirrored) {
    Mesh body;
    body.append(*makeBox({1, 1, 1}), glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0)));
    body.append(*makeBox({1, 1, 1}), glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    EXPECT_EQ(body.triangleCount(), 24u);
    EXPECT_NEAR(body.bounds().max.y, 1.5f, 1e-5f);
    // The mirrored box (second half) still faces out from its own centre.
    for (std::size_t i = 36; i < body.indices.size(); i += 3) {
        const glm::vec3 a = body.vertices[body.indices[i]];
        const glm::vec3 face =
            glm::cross(body.vertices[body.indices[i + 1]] - a, body.vertices[body.indices[i + 2]] - a);
        EXPECT_GT(glm::dot(face, a), 0.0f);
    }
}

// A painted part keeps its colour and leaves the parts around it white, in
// whichever order they were added; a composite with none stays uncoloured.
TEST_F(GraphicsTest, CompositesKeepEachPartsVertexColours) {
    const auto box = makeBox({1, 1, 1});
    const glm::vec4 hair{0.3f, 0.2f, 0.1f, 1.0f};
    Mesh head;
    head.append(*box);
    EXPECT_TRUE(head.colors.empty());
    head.append(*box, glm::mat4(1.0f), hair);
    Mesh whole;
    whole.append(*box);
    whole.append(head);
    ASSERT_EQ(whole.colors.size(), whole.vertices.size());
    const std::size_t part = box->vertices.size();
    for (std::size_t i = 0; i < whole.colors.size(); ++i)
        EXPECT_EQ(whole.colors[i], i >= 2 * part ? hair : glm::vec4(1.0f)) << "vertex " << i;
}

// Models share their material: a new texture on it shows on all of them.
TEST_F(GraphicsTest, ASharedMaterialChangesEveryModelThatUsesIt) {
    auto bullSkin = std::make_shared<Material>("Bull");
    MeshRenderer* renderers[2] = {};
    for (auto*& renderer : renderers) {
        engine::GameObject& model = engine::GameObject::Create("Bull");
        model.AddComponent<MeshFilter>().mesh = makeBox({1, 1, 2});
        renderer = &model.AddComponent<MeshRenderer>();
        renderer->sharedMaterial = bullSkin;
    }
    auto gold = Texture::checker("Gold", {255, 200, 0, 255}, {200, 150, 0, 255}, 4);
    bullSkin->mainTexture = gold;
    EXPECT_EQ(renderers[0]->sharedMaterial->mainTexture, gold);
    EXPECT_EQ(renderers[1]->sharedMaterial->mainTexture, gold);
    EXPECT_EQ(gold->pixel(0, 0), Texture::Pixel(255, 200, 0, 255));
    EXPECT_EQ(gold->pixel(8, 0), Texture::Pixel(200, 150, 0, 255));
    EXPECT_EQ(gold->pixel(-1, 0), Texture::Pixel(0));
}

TEST_F(GraphicsTest, MainCameraIsTheEnabledOneWithTheHighestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& low = engine::GameObject::Create("Low").AddComponent<Camera>();
    auto& high = engine::GameObject::Create("High").AddComponent<Camera>();
    high.depth = 5.0f;
    EXPECT_EQ(Camera::main(), &high);
    high.setEnabled(false);
    EXPECT_EQ(Camera::main(), &low);
    high.setEnabled(true);
    high.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &low);

    auto& sun = engine::GameObject::Create("Sun").AddComponent<Light>();
    sun.transform().setEulerAngles({90, 0, 0});
    EXPECT_EQ(Light::main(), &sun);
    EXPECT_NEAR(sun.direction().y, -1.0f, 1e-5f);
}

// A point straight ahead of the camera lands in the middle of the screen,
// and one to the camera's right lands on the right.
TEST_F(GraphicsTest, CameraMatricesLookAlongForward) {
    auto& camera = engine::GameObject::Create("Eye").AddComponent<Camera>();
    camera.transform().localPosition = {0, 2, -10};
    camera.transform().setEulerAngles({0, 0, 0});
    const glm::mat4 viewProjection = camera.projectionMatrix(16.0f / 9.0f) * camera.viewMatrix();
    const auto toScreen = [&](const glm::vec3& world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        return glm::vec3(clip) / clip.w;
    };
    const glm::vec3 ahead = toScreen({0, 2, 0});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    EXPECT_GT(toScreen({1, 2, 0}).x, 0.0f);
    EXPECT_GT(toScreen({0, 3, 0}).y, 0.0f);
    EXPECT_GT(std::abs(toScreen({0, 2, -20}).z), 1.0f) << "behind the camera is clipped";
}

}  // namespace
