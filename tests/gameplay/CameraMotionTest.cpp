#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/KeyNames.h"
#include "engine/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/CamMouseOrbit.h"
#include "gameplay/CameraRotation.h"
#include "gameplay/MouseLookAdvanced.h"
#include "gameplay/Rotateobject.h"
#include "support/EngineFixture.h"

namespace stampede {
namespace {

// A turn in degrees as the signed turn in (-180, 180].
float signedDegrees(float degrees) {
    const float wrapped = std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

// ---- the angle clamp

struct ClampCase {
    float angle, min, max, expected;
};

TEST(ClampAngle, BringsTheAngleIntoTheLimitsByWholeTurnsOrPicksTheNearerLimit) {
    const std::vector<ClampCase> cases{
        {350.0f, -20.0f, 80.0f, -10.0f},  // one turn down
        {100.0f, -20.0f, 80.0f, 80.0f},   // 100 - 30 < 180: the upper limit
        {250.0f, -20.0f, 80.0f, -20.0f},  // 250 - 30 >= 180: the lower limit
        {300.0f, -20.0f, 80.0f, -20.0f},
        {40.0f, -20.0f, 80.0f, 40.0f},  // already inside
        {-20.0f, -20.0f, 80.0f, -20.0f},
        {-740.0f, -20.0f, 80.0f, 340.0f - 360.0f},  // two turns up
        {30.0f, 80.0f, -20.0f, 80.0f},              // max below min: max + 360, then 390 - 210 is not < 180
        // 210 - 180 is exactly 180 in double precision: not less, the lower limit.
        {210.0f, 0.0f, 0.0f, 0.0f},
        {179.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const ClampCase& c : cases) {
        EXPECT_FLOAT_EQ(CamMouseOrbit::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST(ClampAngle, NeverHangsOnHugeOrNonFiniteInput) {
    EXPECT_FLOAT_EQ(CamMouseOrbit::ClampAngle(INFINITY, -20.0f, 80.0f), -20.0f);
    EXPECT_FLOAT_EQ(CamMouseOrbit::ClampAngle(NAN, -20.0f, 80.0f), -20.0f);
    EXPECT_FLOAT_EQ(CamMouseOrbit::ClampAngle(10.0f, -20.0f, -INFINITY), -20.0f);
    const float huge = CamMouseOrbit::ClampAngle(1.0e30f, -20.0f, 80.0f);
    EXPECT_GE(huge, -20.0f);
    EXPECT_LE(huge, 80.0f);
    EXPECT_FLOAT_EQ(CamMouseOrbit::ClampAngle(10.0f, 1.0e30f, -1.0e30f), 1.0e30f);
}

// ---- components on an object, driven frame by frame

class CameraMotionTest : public test::EngineFixture {
protected:
    template <class T>
    T& spawn() {
        T* added = nullptr;
        loadScene("Motion",
                  [&](engine::Scene&) { added = &engine::GameObject::Create("Mover").AddComponent<T>(); });
        return *added;
    }
    engine::InputState& input() { return runtime().input(); }
    static float yaw(const engine::Component& c) { return c.transform().localEulerAngles().y; }
    // The signed turn of one frame, in degrees.
    float turnOfNextFrame(const engine::Component& c) {
        const float before = yaw(c);
        step();
        return signedDegrees(yaw(c) - before);
    }
};

TEST_F(CameraMotionTest, CameraRotationTurnsWithTheDragAndCoastsAfterRelease) {
    auto& rotation = spawn<CameraRotation>();
    step();
    EXPECT_NEAR(turnOfNextFrame(rotation), 0.0f, 1e-4f) << "no turn before any drag";

    input().setPointerButton(0, true);
    EXPECT_NEAR(turnOfNextFrame(rotation), 0.0f, 1e-4f) << "the press itself does not turn";
    input().addPointerMotion(2.0f, 0.0f);
    EXPECT_NEAR(turnOfNextFrame(rotation), 2.0f, 1e-3f) << "the first held frame adds only its own movement";
    for (int i = 0; i < 3; ++i) {
        input().addPointerMotion(2.0f, 0.0f);
        EXPECT_NEAR(turnOfNextFrame(rotation), 4.0f, 1e-3f)
            << "this frame's and the previous frame's movement";
    }
    input().setPointerButton(0, false);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(turnOfNextFrame(rotation), 0.1f, 1e-3f) << "coasting";
    EXPECT_FLOAT_EQ(rotation.f_difX, 0.1f);
    EXPECT_EQ(rotation.i_direction, 1);
}

TEST_F(CameraMotionTest, CameraRotationStopsCoastingAfterAStillPress) {
    auto& rotation = spawn<CameraRotation>();
    step();
    input().setPointerButton(0, true);
    step();
    input().addPointerMotion(-3.0f, 0.0f);
    step();
    input().setPointerButton(0, false);
    EXPECT_NEAR(turnOfNextFrame(rotation), -0.1f, 1e-3f) << "coasting to the left";

    input().setPointerButton(0, true);
    step();
    step(2);  // held still: the last held frame turns nothing
    input().setPointerButton(0, false);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(turnOfNextFrame(rotation), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rotation.f_difX, 0.0f);
}

TEST_F(CameraMotionTest, RotateobjectTurnsAQuarterTurnPerSecondAtNinety) {
    auto& spinner = spawn<Rotateobject>();
    spinner.speed = 90.0f;
    step();
    const float start = yaw(spinner);
    step(60);
    EXPECT_NEAR(signedDegrees(yaw(spinner) - start), 90.0f, 0.01f);
}

TEST_F(CameraMotionTest, RotateobjectStartsFromARandomAngle) {
    std::vector<float> starts;
    for (int i = 0; i < 2; ++i) {
        auto& spinner = spawn<Rotateobject>();
        step();
        starts.push_back(yaw(spinner));
    }
    EXPECT_NE(starts[0], starts[1]);
}

TEST_F(CameraMotionTest, OrbitStopsZoomingOutAtItsLimitAndEasesTowardsIt) {
    CamMouseOrbit* orbit = nullptr;
    loadScene("Orbit", [&](engine::Scene&) {
        auto& target = engine::GameObject::Create("Target");
        target.transform().localPosition = {1.0f, 2.0f, 3.0f};
        orbit = &engine::GameObject::Create("Camera").AddComponent<CamMouseOrbit>();
        orbit->target = &target;
    });
    EXPECT_EQ(runtime().input().lockState, engine::CursorLockMode::Locked);
    EXPECT_FLOAT_EQ(orbit->dist, 10.0f);
    input().addScroll(-5.0f);  // 10 + 5 x 10 would be 60
    step(1, 0.02);             // one physics step reads this frame's scroll
    EXPECT_FLOAT_EQ(orbit->distance, 50.0f);
    std::vector<float> dists;
    for (int i = 0; i < 30; ++i) {
        step();
        dists.push_back(orbit->dist);
    }
    EXPECT_LT(dists.front(), 50.0f);
    for (std::size_t i = 1; i < dists.size(); ++i) EXPECT_GE(dists[i], dists[i - 1]);
    advance(10.0);
    EXPECT_NEAR(orbit->dist, 50.0f, 0.01f);
    const glm::vec3 offset = orbit->transform().position() - glm::vec3(1.0f, 2.0f, 3.0f);
    EXPECT_NEAR(glm::length(offset), orbit->dist, 0.01f);
}

TEST_F(CameraMotionTest, OrbitFreezesTheRotationOfItsRigidBodyWhenItStarts) {
    engine::physics::Rigidbody* body = nullptr;
    CamMouseOrbit* orbit = nullptr;
    loadScene("Orbit", [&](engine::Scene&) {
        auto& camera = engine::GameObject::Create("Camera");
        camera.transform().setLocalEulerAngles({30.0f, 45.0f, 0.0f});
        body = &camera.AddComponent<engine::physics::Rigidbody>();
        orbit = &camera.AddComponent<CamMouseOrbit>();
    });
    EXPECT_FALSE(body->freezeRotation());
    step();
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_NEAR(orbit->x, 45.0f, 1e-3f);
    EXPECT_NEAR(orbit->y, 30.0f, 1e-3f);
}

TEST_F(CameraMotionTest, OrbitPitchStaysInItsLimitsAndPausesOnTheSecondaryButton) {
    CamMouseOrbit* orbit = nullptr;
    loadScene("Orbit", [&](engine::Scene&) {
        auto& target = engine::GameObject::Create("Target");
        orbit = &engine::GameObject::Create("Camera").AddComponent<CamMouseOrbit>();
        orbit->target = &target;
    });
    step();
    input().addPointerMotion(0.0f, -100.0f);  // y += 250: wraps to the lower limit
    step();
    EXPECT_FLOAT_EQ(orbit->y, -20.0f);

    input().setPointerButton(1, true);
    step();
    input().setPointerButton(1, false);
    EXPECT_TRUE(orbit->locked);
    EXPECT_EQ(runtime().input().lockState, engine::CursorLockMode::None);
    EXPECT_TRUE(runtime().input().cursorVisible);
    const float x = orbit->x;
    input().addPointerMotion(10.0f, 0.0f);
    step();
    EXPECT_FLOAT_EQ(orbit->x, x) << "a paused orbit ignores the pointer";
}

TEST_F(CameraMotionTest, FreeLookWithAFreePointerReadsKeysButNeitherTurnsNorMoves) {
    auto& look = spawn<MouseLookAdvanced>();
    step();
    const glm::vec3 position = look.transform().position();
    input().setKey("Space", true);
    input().setAxis("Vertical", 1.0f);
    input().addPointerMotion(5.0f, 5.0f);
    step();
    EXPECT_FLOAT_EQ(look.verticalAcceleration, 1.0f);
    EXPECT_FLOAT_EQ(look.rotationX, 0.0f);
    EXPECT_EQ(look.transform().position(), position);

    input().setKey(std::string(engine::keys::kLeftShift), true);
    step();
    EXPECT_FLOAT_EQ(look.verticalAcceleration, -1.0f) << "Left Shift wins over Space";
}

TEST_F(CameraMotionTest, FreeLookWithACapturedPointerTurnsFliesAndKeepsThePitchInItsLimits) {
    auto& look = spawn<MouseLookAdvanced>();
    step();
    input().setPointerButton(1, true);
    step();
    input().setPointerButton(1, false);
    ASSERT_EQ(runtime().input().lockState, engine::CursorLockMode::Locked);
    input().addPointerMotion(0.0f, 100.0f);
    input().setAxis("Vertical", 1.0f);
    step();
    EXPECT_FLOAT_EQ(look.rotationY, 90.0f);
    advance(2.0);
    EXPECT_NEAR(look.smoothRotationY, 90.0f, 0.01f);
    EXPECT_GT(glm::length(look.transform().position()), 100.0f) << "flies at 100 units a second";
}

TEST_F(CameraMotionTest, FreeLookReadsATiltedStartAsASignedPitch) {
    MouseLookAdvanced* look = nullptr;
    loadScene("Look", [&](engine::Scene&) {
        auto& camera = engine::GameObject::Create("Camera");
        camera.transform().setLocalEulerAngles({10.0f, 30.0f, 0.0f});
        look = &camera.AddComponent<MouseLookAdvanced>();
    });
    step();
    EXPECT_NEAR(look->rotationX, 30.0f, 1e-3f);
    EXPECT_NEAR(look->rotationY, -10.0f, 1e-3f);
}

}  // namespace
}  // namespace stampede
