// Particles drawn by the scene renderer: one instanced call per kind.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "platform/sdl/OffscreenRenderFixture.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/Screenshot.h"

namespace stampede::test {
namespace {

using engine::GameObject;
using engine::graphics::ParticleKind;
using engine::graphics::ParticleSystem;

constexpr glm::ivec2 kSize = OffscreenRenderFixture::kRenderSize;
constexpr glm::vec4 kSky{0.1f, 0.1f, 0.3f, 1.0f};

class ParticlePassTest : public OffscreenRenderFixture {
protected:
    // A camera 6 m behind the origin, 1 m up, looking along +Z.
    static void camera() {
        auto& eye = GameObject::Create("Camera");
        eye.transform().localPosition = {0.0f, 1.0f, -6.0f};
        eye.AddComponent<engine::graphics::Camera>().backgroundColor = kSky;
    }
    static ParticleSystem& system(const std::string& name, ParticleKind kind, GameObject* parent = nullptr) {
        auto& made = GameObject::Create(name, parent).AddComponent<ParticleSystem>();
        made.kind = kind;
        made.color = {1.0f, 0.9f, 0.2f, 1.0f};
        made.size = 0.4f;
        return made;
    }
    platform::sdl::Pixels draw() {
        platform::sdl::renderStats().reset();
        renderer_->draw(kSize);
        return platform::sdl::readFrame(kSize.x, kSize.y);
    }
    static int calls(ParticleKind kind) {
        return platform::sdl::renderStats().particleDrawCalls[static_cast<std::size_t>(kind)];
    }
};

TEST_F(ParticlePassTest, EachKindIsOneCallHoweverManySystemsAndParticles) {
    ParticleSystem* dust = nullptr;
    ParticleSystem* moreDust = nullptr;
    ParticleSystem* stars = nullptr;
    loadScene("Burst", [&](engine::Scene&) {
        camera();
        dust = &system("Dust", ParticleKind::Dust);
        moreDust = &system("MoreDust", ParticleKind::Dust);
        stars = &system("Stars", ParticleKind::Star);
    });
    step();
    draw();
    EXPECT_EQ(platform::sdl::renderStats().drawCalls, 0) << "nothing to draw before a burst";

    dust->Emit(40, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.1f, 0.1f);
    moreDust->Emit(10, {0.5f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.1f, 0.1f);
    stars->Emit(12, {-0.5f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.1f, 0.1f);
    const auto frame = draw();
    EXPECT_EQ(calls(ParticleKind::Dust), 1);
    EXPECT_EQ(calls(ParticleKind::Star), 1);
    EXPECT_EQ(platform::sdl::renderStats().drawCalls, 2);
    const std::uint32_t centre = frame.at(kSize.x / 2, kSize.y / 2);
    EXPECT_GT(static_cast<int>(centre >> 24), 150) << "the yellow burst over the dark sky";

    // They fade and are gone within their life.
    advance(1.5);
    draw();
    EXPECT_EQ(platform::sdl::renderStats().drawCalls, 0);
    EXPECT_TRUE(dust->particles().empty());
}

}  // namespace
}  // namespace stampede::test
