#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "gameplay/FollowsBody.h"
#include "support/EngineFixture.h"

namespace stampede::test {
namespace {

using engine::GameObject;

class FollowsBodyTest : public EngineFixture {};

// docs/decisions.md, "A person's marker shows only while the person can be seen".
// The hit throws the person's root up while the ragdoll lands elsewhere: the
// ring of stars stays over the body, at the height it was made at, and is
// drawn only while the camera can see the body.
TEST_F(FollowsBodyTest, TheStarsStayOverTheBodyAndShowOnlyInSight) {
    engine::Screen::setSize({1280, 720});
    auto& camera = GameObject::Create("Camera");
    camera.transform().localPosition = {0.0f, 5.0f, -10.0f};
    camera.transform().LookAt({0.0f, 0.0f, 0.0f});
    camera.AddComponent<engine::graphics::Camera>();
    auto& person = GameObject::Create("Person");
    auto& pelvis = GameObject::Create("Pelvis", &person);
    auto& ring = GameObject::Create("Stars", &person);
    ring.transform().localPosition = {0.0f, 0.5f, 0.0f};
    auto& star = GameObject::Create("Star", &ring);
    auto& drawn = star.AddComponent<engine::graphics::MeshRenderer>();
    ring.AddComponent<FollowsBody>().Body = &pelvis;
    step();

    person.transform().setPosition({0.0f, 4.0f, 0.0f});
    pelvis.transform().setPosition({2.0f, 0.2f, 1.0f});
    step();
    EXPECT_NEAR(glm::distance(ring.transform().position(), glm::vec3(2.0f, 0.5f, 1.0f)), 0.0f, 1e-4f);
    EXPECT_TRUE(drawn.enabled()) << "the body is in the camera's view";

    // The ragdoll slides out of the view, behind the camera.
    pelvis.transform().setPosition({0.0f, 0.2f, -30.0f});
    step();
    EXPECT_FALSE(drawn.enabled());
}

}  // namespace
}  // namespace stampede::test
