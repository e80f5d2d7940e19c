// Particles drawn by the scene renderer: one instanced call per kind.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "platform/sdl/ParticleRenderFixture.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/Screenshot.h"

namespace stampede::test {
namespace {

using engine::GameObject;
using engine::graphics::ParticleKind;
using engine::graphics::ParticleSystem;

using ParticlePassTest = ParticleRenderFixture;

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
