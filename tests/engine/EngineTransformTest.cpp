#include <glm/gtc/quaternion.hpp>

#include "engine/EulerAngles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Space;

class EngineTransformTest : public stampede::test::EngineFixture {};

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Euler angles read back as written (in 0..360), and the order is roll,
// pitch, then yaw: pitching down and turning right points forward to the
// lower right, not the other way round.
TEST_F(EngineTransformTest, EulerAnglesRoundTripInYawPitchRollOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 200, 350}, {80, 90, 0}};
    for (const glm::vec3& angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        expectNear(engine::eulerAngles(engine::eulerRotation(angles)), angles, 1e-3f);
    }
    expectNear(engine::eulerAngles(engine::eulerRotation({-10, -90, 0})), {350, 270, 0}, 1e-3f);
    const glm::vec3 forward = engine::eulerRotation({45, 90, 0}) * glm::vec3(0, 0, 1);
    expectNear(forward, {0.7071f, -0.7071f, 0.0f});
}

TEST_F(EngineTransformTest, WorldValuesFollowTheParentChain) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent);
    parent.transform().localPosition = {1, 0, 0};
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().localScale = glm::vec3(2.0f);
    child.transform().localPosition = {0, 0, 1};
    expectNear(child.transform().position(), {3, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(child.transform().lossyScale(), {2, 2, 2});

    child.transform().setPosition({1, 2, 3});
    expectNear(child.transform().position(), {1, 2, 3});
    child.transform().setEulerAngles({0, 0, 0});
    expectNear(child.transform().forward(), {0, 0, 1});
    expectNear(child.transform().localEulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST_F(EngineTransformTest, RotateAndTranslateInOwnOrWorldFrame) {
    GameObject& object = GameObject::Create("Spinner");
    object.transform().setLocalEulerAngles({90, 0, 0});  // nose down
    // Its own up now points along world +Z, so turning about it swings the nose sideways...
    object.transform().Rotate({0, 1, 0}, 90.0f, Space::Self);
    expectNear(object.transform().forward(), {1, 0, 0});
    // ...while turning about the world's up swings it round the vertical.
    object.transform().Rotate({0, 1, 0}, 90.0f, Space::World);
    expectNear(object.transform().forward(), {0, 0, -1});
    expectNear(object.transform().right(), {0, 1, 0});

    object.transform().Translate({0, 0, 2}, Space::Self);
    expectNear(object.transform().position(), {0, 0, -2});
    object.transform().Translate({1, 0, 0}, Space::World);
    expectNear(object.transform().position(), {1, 0, -2});

    object.transform().LookAt({1, 0, 5});
    expectNear(object.transform().forward(), {0, 0, 1});
    expectNear(object.transform().up(), {0, 1, 0});
}

// Re-parenting keeps the world pose (and changes the local one) or keeps the
// local values (and moves in the world). Parenting below a descendant is
// refused.
TEST_F(EngineTransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    GameObject& home = GameObject::Create("Home");
    home.transform().localPosition = {10, 0, 0};
    home.transform().setLocalEulerAngles({0, 90, 0});
    GameObject& item = GameObject::Create("Item");
    item.transform().localPosition = {1, 2, 3};

    item.transform().SetParent(&home.transform(), true);
    EXPECT_EQ(item.parent(), &home);
    EXPECT_EQ(home.child("Item"), &item);
    expectNear(item.transform().position(), {1, 2, 3});
    expectNear(item.transform().forward(), {0, 0, 1});
    expectNear(item.transform().localPosition, {-3, 2, -9});

    item.transform().SetParent(nullptr, false);
    EXPECT_EQ(item.parent(), nullptr);
    expectNear(item.transform().position(), {-3, 2, -9});

    item.transform().SetParent(&home.transform(), false);
    item.transform().localPosition = glm::vec3(0.0f);  // sits at the parent's origin
    expectNear(item.transform().position(), {10, 0, 0});

    home.transform().SetParent(&item.transform());
    EXPECT_EQ(home.parent(), nullptr);
    EXPECT_TRUE(log().containsError("can't parent 'Home' below itself"));
}

TEST_F(EngineTransformTest, ReparentingUnderAnInactiveObjectDeactivates) {
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    GameObject& item = GameObject::Create("Item");
    item.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(item.activeInHierarchy());
    item.transform().SetParent(nullptr);
    EXPECT_TRUE(item.activeInHierarchy());
}

}  // namespace
