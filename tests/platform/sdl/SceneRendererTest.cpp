// The 3D frame under SDL's offscreen driver: what the main camera sees, lit
// by the sun, one instanced draw call for objects that share a mesh, meshes
// and textures uploaded once, and a blob shadow under a body.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/physics/Rigidbody.h"
#include "platform/sdl/OffscreenRenderFixture.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/Screenshot.h"

namespace {

using namespace engine::graphics;

constexpr glm::ivec2 kSize = stampede::test::OffscreenRenderFixture::kRenderSize;
constexpr glm::vec4 kSky{0.2f, 0.4f, 0.8f, 1.0f};

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class SceneRendererTest : public stampede::test::OffscreenRenderFixture {
protected:
    // A camera 6 m behind the origin looking along +Z, the sun over its shoulder.
    engine::GameObject& cameraAndSun() {
        auto& camera = engine::GameObject::Create("Camera");
        camera.transform().localPosition = {0.0f, 1.0f, -6.0f};
        camera.AddComponent<Camera>().backgroundColor = kSky;
        auto& sun = engine::GameObject::Create("Sun");
        sun.transform().setEulerAngles({50.0f, 20.0f, 0.0f});
        sun.AddComponent<Light>();
        return camera;
    }

    engine::GameObject& model(const std::string& name, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material, glm::vec3 at) {
        auto& object = engine::GameObject::Create(name);
        object.transform().localPosition = at;
        object.AddComponent<MeshFilter>().mesh = std::move(mesh);
        object.AddComponent<MeshRenderer>().sharedMaterial = std::move(material);
        return object;
    }

    platform::sdl::Pixels draw() {
        platform::sdl::renderStats().reset();
        renderer_->draw(kSize);
        return platform::sdl::readFrame(kSize.x, kSize.y);
    }

    static Rgb at(const platform::sdl::Pixels& frame, int x, int y) {
        const std::uint32_t p = frame.at(x, y);
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
                static_cast<int>((p >> 8) & 0xff)};
    }
};

TEST_F(SceneRendererTest, WithoutACameraOnlyTheDefaultColourIsDrawn) {
    loadScene("Empty", [&](engine::Scene&) {
        model("Box", makeBox({1, 1, 1}), std::make_shared<Material>("Red", glm::vec4(1, 0, 0, 1)), {});
    });
    const auto frame = draw();
    const Rgb centre = at(frame, kSize.x / 2, kSize.y / 2);
    EXPECT_NEAR(centre.r, 13, 2);
    EXPECT_EQ(platform::sdl::renderStats().drawCalls, 0);
}

TEST_F(SceneRendererTest, AModelInFrontOfTheCameraIsLitOverTheSky) {
    loadScene("Box", [&](engine::Scene&) {
        cameraAndSun();
        model("Box", makeBox({2, 2, 2}), std::make_shared<Material>("Red", glm::vec4(0.9f, 0.1f, 0.1f, 1)),
              {0, 1, 0});
    });
    const auto frame = draw();
    const Rgb centre = at(frame, kSize.x / 2, kSize.y / 2);
    EXPECT_GT(centre.r, 2 * centre.g) << "the box's red face";
    EXPECT_GT(centre.r, 60) << "lit, not black";
    const Rgb corner = at(frame, 2, 2);
    EXPECT_NEAR(corner.b, 204, 2) << "the camera's sky";
    EXPECT_NEAR(corner.r, 51, 2);
}

TEST_F(SceneRendererTest, ACrowdSharingAMeshIsOneDrawCallWhateverItsColours) {
    loadScene("Crowd", [&](engine::Scene&) {
        cameraAndSun();
        auto limb = makeCapsule(0.1f, 0.5f, Detail::Low);
        for (int i = 0; i < 200; ++i) {
            const auto column = static_cast<float>(i % 20), row = static_cast<float>(i / 20);
            const float odd = static_cast<float>(i % 2);
            auto shirt = std::make_shared<Material>("Shirt", glm::vec4(odd, 0.5f, 1.0f - odd, 1.0f));
            model("Person" + std::to_string(i), limb, shirt, {column * 0.3f - 3.0f, 0.5f, row * 0.5f});
        }
    });
    draw();
    EXPECT_EQ(platform::sdl::renderStats().drawCalls, 1);
    EXPECT_EQ(platform::sdl::renderStats().triangles,
              200 * static_cast<long long>(makeCapsule(0.1f, 0.5f, Detail::Low)->triangleCount()));
}

TEST_F(SceneRendererTest, MeshesAndTexturesAreUploadedOnceAndAgainOnlyWhenChanged) {
    std::shared_ptr<Texture> skin;
    loadScene("Skin", [&](engine::Scene&) {
        cameraAndSun();
        skin = Texture::checker("Skin", {255, 255, 255, 255}, {20, 20, 20, 255}, 4, 8);
        model("Bull", makeBox({3, 3, 3}), std::make_shared<Material>("Bull", glm::vec4(1), skin), {0, 1, 0});
    });
    draw();
    const auto frame = draw();
    EXPECT_EQ(platform::sdl::renderStats().textureUploads, 0);
    // Both squares of the checker show on the front face (a row clear of the squares' edges).
    int light = 0, dark = 0;
    for (int x = kSize.x / 2 - 30; x < kSize.x / 2 + 30; ++x) {
        const int sum = at(frame, x, kSize.y / 2 + 12).sum();
        light += sum > 300 ? 1 : 0;
        dark += sum < 120 ? 1 : 0;
    }
    EXPECT_GT(light, 5);
    EXPECT_GT(dark, 5);
    skin->fill({255, 0, 0, 255});  // a new skin bought
    const auto red = draw();
    EXPECT_EQ(platform::sdl::renderStats().textureUploads, 1);
    const Rgb centre = at(red, kSize.x / 2, kSize.y / 2);
    EXPECT_GT(centre.r, 3 * std::max(centre.g, 1));
}

TEST_F(SceneRendererTest, ABodyCastsABlobShadowOnTheGroundButSceneryDoesNot) {
    engine::GameObject* camera = nullptr;
    loadScene("Shadow", [&](engine::Scene&) {
        camera = &cameraAndSun();
        auto grass = std::make_shared<Material>("Grass", glm::vec4(0.3f, 0.7f, 0.3f, 1));
        auto ball = makeSphere(0.3f, Detail::Low);
        model("Ground", makePlane(30, 30), grass, {0, 0, 0});
        auto& body = model("Body", ball, grass, {1.5f, 1.5f, 0.0f});
        body.AddComponent<engine::physics::Rigidbody>().setIsKinematic(true);
        // The same ball without a body: scenery casts no blob.
        model("Rock", ball, grass, {-1.5f, 1.5f, 0.0f});
    });
    const auto frame = draw();
    const auto& view = *camera->GetComponent<Camera>();
    const glm::mat4 viewProjection =
        view.projectionMatrix(static_cast<float>(kSize.x) / kSize.y) * view.viewMatrix();
    const auto groundBelow = [&](float x) {
        const glm::vec4 clip = viewProjection * glm::vec4(x, 0.0f, 0.0f, 1.0f);
        const float sx = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(kSize.x);
        const float sy = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(kSize.y);
        return at(frame, static_cast<int>(sx), static_cast<int>(sy)).sum();
    };
    EXPECT_LT(groundBelow(1.5f) + 30, groundBelow(-1.5f));
    EXPECT_EQ(platform::sdl::renderStats().drawCalls, 3);  // the ground, both balls at once, the shadows
}

}  // namespace
