// A bull's hit on a person bursts into dust and stars, drawn in the frame it lands.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/HitEffects.h"
#include "gameplay/HitFeedback.h"
#include "gameplay/HitReaction.h"
#include "platform/sdl/ParticleRenderFixture.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/Screenshot.h"

namespace stampede::test {
namespace {

using engine::GameObject;
using engine::graphics::ParticleKind;
using engine::graphics::ParticleSystem;

using HitParticlesRenderTest = ParticleRenderFixture;

TEST_F(HitParticlesRenderTest, ABullsHitBurstsIntoDustAndStarsInTheFrameItLands) {
    GameObject* person = nullptr;
    GameObject* horns = nullptr;
    loadScene("Hit", [&](engine::Scene&) {
        camera();
        auto& bull = GameObject::Create("Bull");
        bull.transform().localPosition = {0.0f, 0.0f, -20.0f};
        horns = &GameObject::Create("Horns", &bull);
        horns->setTag("BullHit");
        auto& body = horns->AddComponent<engine::physics::Rigidbody>();
        body.setIsKinematic(true);
        body.setUseGravity(false);
        auto& box = horns->AddComponent<engine::physics::BoxCollider>();
        box.setIsTrigger(true);
        auto& effects = GameObject::Create("Effects").AddComponent<HitEffects>();
        effects.Bull = &bull;
        effects.Dust = &system("Dust", ParticleKind::Dust, &bull);
        effects.Stars = &system("Stars", ParticleKind::Star, &bull);
        GameObject& people = GameObject::Create("People");
        person = &GameObject::Create("Person", &people);
        person->AddComponent<engine::physics::BoxCollider>().setSize({0.6f, 1.8f, 0.6f});
        person->AddComponent<HitFeedback>();
        person->AddComponent<HitReaction>();
    });
    step(3);
    draw();
    ASSERT_EQ(calls(ParticleKind::Dust) + calls(ParticleKind::Star), 0);

    horns->transform().setPosition(person->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
    step();
    draw();
    EXPECT_EQ(calls(ParticleKind::Dust), 1);
    EXPECT_EQ(calls(ParticleKind::Star), 1);
}

}  // namespace
}  // namespace stampede::test
