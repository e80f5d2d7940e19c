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
#include "engine/graphics/Sky.h"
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

    // Where a world point lands on the screen, in pixels from the top left.
    static glm::ivec2 onScreen(const engine::GameObject& camera, glm::vec3 world) {
        const auto& view = *camera.GetComponent<Camera>();
        const glm::vec4 clip = view.projectionMatrix(static_cast<float>(kSize.x) / kSize.y) *
                               view.viewMatrix() * glm::vec4(world, 1.0f);
        return {static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(kSize.x)),
                static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(kSize.y))};
    }
    static Rgb at(const platform::sdl::Pixels& frame, glm::ivec2 pixel) {
        return at(frame, pixel.x, pixel.y);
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

TEST_F(SceneRendererTest, ACrowdSharingAMeshIsOneDrawCallPerPassWhateverItsColours) {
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
    // One call into the sun's shadow map, one for the camera.
    EXPECT_EQ(platform::sdl::renderStats().drawCalls, 2);
    EXPECT_EQ(platform::sdl::renderStats().triangles,
              2 * 200 * static_cast<long long>(makeCapsule(0.1f, 0.5f, Detail::Low)->triangleCount()));
}

// Each pass is sent only what it can show: the camera what lies in its view,
// the shadow map whatever can cast into that view, even from outside it.
TEST_F(SceneRendererTest, EachPassIsSentOnlyTheInstancesItCanShow) {
    auto box = makeBox({1, 1, 1});
    loadScene("Culled", [&](engine::Scene&) {
        cameraAndSun();
        const auto grey = std::make_shared<Material>("Grey", glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
        model("InView", box, grey, {0.0f, 0.5f, 0.0f});
        // Above and behind the camera's view, between the sun and the ground it sees.
        model("OverTheCamera", box, grey, {-3.3f, 11.5f, 1.0f});
        model("FarAway", box, grey, {300.0f, 0.5f, 0.0f});
    });
    draw();
    const auto perBox = static_cast<long long>(box->triangleCount());
    // One batch, so one call per pass; the box in view is in both.
    EXPECT_EQ(platform::sdl::renderStats().drawCalls, 2);
    EXPECT_EQ(platform::sdl::renderStats().triangles, 3 * perBox);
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

// Where no shadow map can be made, bodies get a soft blob on the ground.
TEST_F(SceneRendererTest, WithoutAShadowMapABodyCastsABlobShadowButSceneryDoesNot) {
    renderer_ = std::make_unique<platform::sdl::SceneRenderer>(platform::sdl::SceneRenderer::Options{false});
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
    const auto groundBelow = [&](float x) { return at(frame, onScreen(*camera, {x, 0.0f, 0.0f})).sum(); };
    EXPECT_LT(groundBelow(1.5f) + 30, groundBelow(-1.5f));
    EXPECT_EQ(platform::sdl::renderStats().drawCalls, 3);  // the ground, both balls at once, the shadows
}

TEST_F(SceneRendererTest, TheShadowMapDarkensTheGroundUnderABuilding) {
    engine::GameObject* camera = nullptr;
    loadScene("Street", [&](engine::Scene&) {
        camera = &engine::GameObject::Create("Camera");
        camera->transform().localPosition = {0.0f, 6.0f, -8.0f};
        camera->transform().LookAt({0.0f, 0.0f, 2.0f});
        camera->AddComponent<Camera>().backgroundColor = kSky;
        // The sun low behind the building: its shadow falls towards the camera.
        auto& sun = engine::GameObject::Create("Sun");
        sun.transform().setEulerAngles({45.0f, 180.0f, 0.0f});
        sun.AddComponent<Light>();
        auto asphalt = std::make_shared<Material>("Asphalt", glm::vec4(0.6f, 0.6f, 0.6f, 1));
        model("Ground", makePlane(40, 40), asphalt, {0, 0, 0}).GetComponent<MeshRenderer>()->castShadows =
            false;
        // Scenery, no physics body: a building casts a real shadow all the same.
        model("Building", makeBox({2, 3, 2}), asphalt, {0, 1.5f, 3});
    });
    const auto frame = draw();
    ASSERT_TRUE(renderer_->castsRealShadows());
    const int shadowed = at(frame, onScreen(*camera, {0.0f, 0.0f, 0.5f})).sum();
    const int open = at(frame, onScreen(*camera, {4.0f, 0.0f, 0.5f})).sum();
    const int behindTheCamerasSide = at(frame, onScreen(*camera, {0.0f, 0.0f, -4.0f})).sum();
    EXPECT_LT(shadowed + 60, open);
    EXPECT_NEAR(behindTheCamerasSide, open, 12) << "the shadow ends where the building's top edge puts it";
}

TEST_F(SceneRendererTest, TheSkyFillsWhatTheSceneLeavesAndTheHazeSwallowsTheDistance) {
    engine::GameObject* camera = nullptr;
    constexpr glm::vec3 kHorizon{0.9f, 0.7f, 0.5f};
    loadScene("Haze", [&](engine::Scene&) {
        camera = &cameraAndSun();
        auto& sky = camera->AddComponent<Sky>();
        sky.zenithColor = {0.1f, 0.2f, 0.9f};
        sky.horizonColor = kHorizon;
        sky.fogStart = 10.0f;
        sky.fogEnd = 30.0f;
        auto red = std::make_shared<Material>("Red", glm::vec4(0.9f, 0.1f, 0.1f, 1));
        model("Near", makeBox({1, 1, 1}), red, {-1.0f, 1.0f, 0.0f});
        model("Far", makeBox({6, 6, 6}), red, {10.0f, 1.0f, 60.0f});
    });
    const auto frame = draw();
    const Rgb top = at(frame, kSize.x / 2, 1);
    EXPECT_GT(top.b, 150);
    EXPECT_LT(top.r, 120) << "towards the zenith";
    const Rgb near = at(frame, onScreen(*camera, {-1.0f, 1.0f, -0.5f}));
    EXPECT_GT(near.r, 2 * near.g) << "near things keep their colour";
    const Rgb far = at(frame, onScreen(*camera, {10.0f, 1.0f, 57.0f}));
    EXPECT_NEAR(far.r, 230, 6);
    EXPECT_NEAR(far.g, 178, 6) << "far things take the horizon's colour";
}

// A faded renderer is drawn over what is behind it, which shows through;
// back at full opacity it hides it again.
TEST_F(SceneRendererTest, AFadedModelShowsWhatIsBehindItThrough) {
    engine::GameObject* camera = nullptr;
    MeshRenderer* wall = nullptr;
    loadScene("Fade", [&](engine::Scene&) {
        camera = &cameraAndSun();
        model("Bull", makeBox({2, 2, 2}), std::make_shared<Material>("Red", glm::vec4(0.9f, 0.1f, 0.1f, 1)),
              {0, 1, 4});
        // Added after the bull but nearer the camera, so drawn solid it would hide it.
        wall = model("Wall", makeBox({5, 3, 0.2f}),
                     std::make_shared<Material>("Green", glm::vec4(0.1f, 0.9f, 0.1f, 1)), {0, 1, 0})
                   .GetComponent<MeshRenderer>();
    });
    wall->opacity = 0.3f;
    const auto faded = draw();
    const Rgb through = at(faded, onScreen(*camera, {0.0f, 1.0f, 0.0f}));
    EXPECT_GT(through.r, through.g) << "the red bull through the faded wall";
    EXPECT_GT(through.g, through.b) << "tinted by the wall";
    const Rgb overSky = at(faded, onScreen(*camera, {2.2f, 1.0f, 0.0f}));
    EXPECT_GT(overSky.b, overSky.g) << "the sky through the wall where nothing else is";

    wall->opacity = 1.0f;
    const auto solid = draw();
    const Rgb hidden = at(solid, onScreen(*camera, {0.0f, 1.0f, 0.0f}));
    EXPECT_GT(hidden.g, 2 * hidden.r) << "solid again, the wall hides the bull";
}

}  // namespace
