#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/bullet/BulletPhysics.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::physics::BoxCollider;
using engine::physics::ForceMode;
using engine::physics::Rigidbody;
using engine::physics::SphereCollider;

class PhysicsBodyTest : public stampede::test::EngineFixture {
protected:
    static constexpr double kFixed = 0.02;

    Rigidbody& makeBody(const std::string& name, const glm::vec3& at, float mass = 1.0f) {
        GameObject& object = GameObject::Create(name);
        object.transform().localPosition = at;
        object.AddComponent<SphereCollider>();
        auto& body = object.AddComponent<Rigidbody>();
        body.setMass(mass);
        return body;
    }

    static GameObject& makeGround() {
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.AddComponent<BoxCollider>().setSize({100.0f, 1.0f, 100.0f});
        return ground;
    }
};

// Each mode of AddForce, given 10 along x on a 2 kg body, changes the
// velocity by the expected amount in the next 0.02 s step, and only once.
TEST_F(PhysicsBodyTest, ForceModesChangeVelocityAsTheTableSays) {
    const struct {
        ForceMode mode;
        float expected;
    } cases[] = {{ForceMode::Force, 0.1f},
                 {ForceMode::Acceleration, 0.2f},
                 {ForceMode::Impulse, 5.0f},
                 {ForceMode::VelocityChange, 10.0f}};
    std::vector<Rigidbody*> bodies;
    loadScene("Forces", [&](engine::Scene&) {
        float z = 0.0f;
        for (const auto& c : cases) {
            Rigidbody& body = makeBody("Body", {0.0f, 0.0f, z}, 2.0f);
            body.setUseGravity(false);
            bodies.push_back(&body);
            z += 5.0f;
            (void)c;
        }
    });
    step(1, kFixed);  // Start, and a first step at rest
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->AddForce({10.0f, 0.0f, 0.0f}, cases[i].mode);
    step(1, kFixed);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-5f) << "mode " << i;
    }
    step(3, kFixed);  // nothing more is added
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-5f) << "mode " << i;
    }
}

TEST_F(PhysicsBodyTest, ForcesOfOneStepAddUpAndKinematicBodiesIgnoreThem) {
    Rigidbody* free = nullptr;
    Rigidbody* held = nullptr;
    loadScene("Sum", [&](engine::Scene&) {
        free = &makeBody("Free", {0.0f, 0.0f, 0.0f}, 1.0f);
        free->setUseGravity(false);
        held = &makeBody("Held", {5.0f, 0.0f, 0.0f}, 1.0f);
        held->setIsKinematic(true);
    });
    step(1, kFixed);
    free->AddForce({1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    free->AddForce({0.0f, 2.0f, 0.0f}, ForceMode::VelocityChange);
    held->AddForce({100.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    step(1, kFixed);
    EXPECT_NEAR(free->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(free->velocity().y, 2.0f, 1e-5f);
    EXPECT_NEAR(held->transform().position().x, 5.0f, 1e-6f);
}

// A dynamic body falls and writes its pose back; a kinematic one stays
// where its transform puts it and shoves dynamic bodies aside.
TEST_F(PhysicsBodyTest, DynamicBodiesFallAndKinematicOnesFollowTheirTransform) {
    Rigidbody* ball = nullptr;
    Rigidbody* pusher = nullptr;
    Rigidbody* target = nullptr;
    loadScene("Fall", [&](engine::Scene&) {
        makeGround();
        ball = &makeBody("Ball", {0.0f, 5.0f, 0.0f});
        pusher = &makeBody("Pusher", {10.0f, 0.5f, -2.0f});
        pusher->setIsKinematic(true);
        target = &makeBody("Target", {10.0f, 0.5f, 0.0f});
    });
    advance(0.5, kFixed);
    // Free fall: y = 5 - g t^2 / 2, give or take the step's integration.
    EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    advance(2.0, kFixed);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);  // resting on the ground
    // Still that long, the target sleeps; the pusher must wake it.
    ASSERT_TRUE(target->IsSleeping());

    for (int i = 0; i < 100; ++i) {
        pusher->transform().localPosition.z += 0.05f;
        step(1, kFixed);
    }
    EXPECT_NEAR(pusher->transform().position().z, 3.0f, 1e-4f);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-6f);
    EXPECT_GT(target->transform().position().z, 3.5f);
}

// An object switched off mid-fall keeps the speed its body had, reads it
// while it is out of the step, and falls on with it when switched on again.
TEST_F(PhysicsBodyTest, ADeactivatedBodyKeepsItsSpeedAndLeavesWithIt) {
    Rigidbody* ball = nullptr;
    loadScene("Pause", [&](engine::Scene&) {
        ball = &makeBody("Ball", {0.0f, 50.0f, 0.0f});
        ball->setAngularVelocity({0.0f, 3.0f, 0.0f});
    });
    advance(0.5, kFixed);
    const glm::vec3 falling = ball->velocity();
    ASSERT_LT(falling.y, -4.0f);
    ball->gameObject().SetActive(false);
    step(5, kFixed);
    EXPECT_EQ(ball->velocity(), falling);
    EXPECT_NEAR(ball->angularVelocity().y, 3.0f, 0.1f);
    ball->gameObject().SetActive(true);
    step(1, kFixed);
    EXPECT_NEAR(ball->velocity().y, falling.y - 9.81f * static_cast<float>(kFixed), 0.05f);
}

// The hit reaction frees every limb of a rig mid-animation, and a limb can
// be frozen again in flight: it then hangs where it is, ignoring gravity.
TEST_F(PhysicsBodyTest, ALimbSwitchesBetweenKinematicAndDynamicInFlight) {
    Rigidbody* limb = nullptr;
    loadScene("Switch", [&](engine::Scene&) {
        makeGround();
        limb = &makeBody("Limb", {0.0f, 10.0f, 0.0f});
        limb->setIsKinematic(true);
    });
    // Carried along by its animation while kinematic.
    for (int i = 0; i < 10; ++i) {
        limb->transform().localPosition.x += 0.02f;
        step(1, kFixed);
    }
    limb->setIsKinematic(false);
    advance(0.5, kFixed);
    const glm::vec3 inFlight = limb->transform().position();
    EXPECT_LT(inFlight.y, 9.0f);
    EXPECT_GT(inFlight.x, 0.2f) << "keeps the speed it was carried at";

    limb->setIsKinematic(true);
    advance(0.5, kFixed);
    EXPECT_NEAR(limb->transform().position().y, inFlight.y, 1e-4f);
    EXPECT_EQ(limb->velocity(), glm::vec3(0.0f));

    limb->setIsKinematic(false);
    advance(3.0, kFixed);
    EXPECT_NEAR(limb->transform().position().y, 0.5f, 0.05f);
}

// Kinematic bodies far from anything that moves are left out of the step;
// one must still stop a fast body thrown at it from afar, and a trigger
// must still find it.
TEST_F(PhysicsBodyTest, AFarKinematicBodyStillStopsWhatIsThrownAtIt) {
    Rigidbody* wall = nullptr;
    Rigidbody* ball = nullptr;
    loadScene("Throw", [&](engine::Scene&) {
        wall = &makeBody("Wall", {0.0f, 0.0f, 30.0f});
        wall->setIsKinematic(true);
        wall->gameObject().AddComponent<BoxCollider>().setSize({10.0f, 10.0f, 1.0f});
        ball = &makeBody("Ball", {0.0f, 0.0f, 0.0f});
        ball->setUseGravity(false);
    });
    advance(2.0, kFixed);  // long enough for the wall to be set aside
    ball->setVelocity({0.0f, 0.0f, 25.0f});
    advance(2.0, kFixed);
    EXPECT_LT(ball->transform().position().z, 30.0f);
    EXPECT_LT(ball->velocity().z, 1.0f);
}

TEST_F(PhysicsBodyTest, FreezeRotationKeepsABodyUpright) {
    Rigidbody* frozen = nullptr;
    Rigidbody* loose = nullptr;
    loadScene("Freeze", [&](engine::Scene&) {
        frozen = &makeBody("Frozen", {0.0f, 0.0f, 0.0f});
        frozen->setUseGravity(false);
        frozen->setFreezeRotation(true);
        loose = &makeBody("Loose", {5.0f, 0.0f, 0.0f});
        loose->setUseGravity(false);
    });
    step(1, kFixed);
    frozen->setAngularVelocity({0.0f, 3.0f, 0.0f});
    loose->setAngularVelocity({0.0f, 3.0f, 0.0f});
    step(10, kFixed);
    EXPECT_NEAR(std::abs(frozen->transform().rotation().w), 1.0f, 1e-6f);
    EXPECT_LT(std::abs(loose->transform().rotation().w), 0.99f);
}

// A body hung from the world on a hinge swings on its circle and never past
// its limits.
TEST_F(PhysicsBodyTest, AHingeHoldsABodyOnItsCircleWithinItsLimits) {
    Rigidbody* bob = nullptr;
    loadScene("Pendulum", [&](engine::Scene&) {
        bob = &makeBody("Bob", {1.0f, 5.0f, 0.0f});
        auto& hinge = bob->gameObject().AddComponent<engine::physics::HingeJoint>();
        hinge.setAnchor({-1.0f, 0.0f, 0.0f});  // the pivot at (0, 5, 0)
        hinge.setAxis({0.0f, 0.0f, 1.0f});
        hinge.setLimits(-60.0f, 60.0f);
    });
    float lowest = 10.0f;
    for (int i = 0; i < 150; ++i) {
        step(1, kFixed);
        const glm::vec3 p = bob->transform().position();
        EXPECT_NEAR(glm::length(p - glm::vec3(0.0f, 5.0f, 0.0f)), 1.0f, 0.05f) << "step " << i;
        lowest = std::min(lowest, p.y);
    }
    // Starting level, it may fall only 60 degrees: down to 5 - sin(60).
    EXPECT_GT(lowest, 5.0f - std::sin(glm::radians(60.0f)) - 0.05f);
}

// A kinematic body set not to collide while kinematic moves through a
// resting ball without touching it; made dynamic it lands on the ground
// instead of falling through.
TEST_F(PhysicsBodyTest, AKinematicBodyThatDoesNotCollideTouchesNothingUntilItIsFreed) {
    Rigidbody* ghost = nullptr;
    Rigidbody* ball = nullptr;
    loadScene("Ghost", [&](engine::Scene&) {
        makeGround();
        ball = &makeBody("Ball", {0.0f, 0.5f, 0.0f});
        ghost = &makeBody("Ghost", {0.0f, 0.5f, -3.0f});
        ghost->setIsKinematic(true);
        ghost->setCollidesWhileKinematic(false);
    });
    for (int i = 0; i < 120; ++i) {
        ghost->transform().localPosition.z += 0.05f;
        step(1, kFixed);
    }
    EXPECT_NEAR(ball->transform().position().z, 0.0f, 1e-3f) << "passed through, not pushed";

    ghost->transform().localPosition = {5.0f, 3.0f, 0.0f};
    ghost->setIsKinematic(false);
    advance(2.0, kFixed);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.05f) << "lands on the ground once freed";
}

// Bodies held together by joints, directly or through others, never push
// each other however they overlap; the same three unjoined are pushed apart.
TEST_F(PhysicsBodyTest, JointedBodiesOverlapWithoutPushingEachOther) {
    const glm::vec3 places[3] = {{0.0f, 5.0f, 0.0f}, {0.6f, 5.0f, 0.0f}, {0.3f, 5.0f, 0.4f}};
    Rigidbody* chain[3] = {};
    Rigidbody* loose[3] = {};
    loadScene("Chains", [&](engine::Scene&) {
        for (int i = 0; i < 3; ++i) {
            chain[i] = &makeBody("Chained", places[i]);
            loose[i] = &makeBody("Loose", places[i] + glm::vec3(10.0f, 0.0f, 0.0f));
            chain[i]->setUseGravity(false);
            loose[i]->setUseGravity(false);
        }
        // First to second to third; the first and the third overlap too.
        for (int i = 1; i < 3; ++i) {
            auto& joint = chain[i]->gameObject().AddComponent<engine::physics::CharacterJoint>();
            joint.setConnectedBody(chain[i - 1]);
        }
    });
    advance(1.0, kFixed);
    const auto firstToThird = [](Rigidbody* bodies[3]) {
        return glm::length(bodies[2]->transform().position() - bodies[0]->transform().position());
    };
    EXPECT_NEAR(firstToThird(chain), 0.5f, 0.01f);
    EXPECT_GT(firstToThird(loose), 0.9f);
}

// A body hung from the world on a character joint swings and twists only as
// far as each limit allows: a narrow swing about one axis, a wide one about
// the other, and an uneven twist range about the limb, each way.
TEST_F(PhysicsBodyTest, ACharacterJointKeepsEachSwingAndTheTwistWithinItsOwnLimit) {
    const struct {
        const char* what;
        glm::vec3 velocity;
        float spin;   // about world y, against the limb's axis (down)
        float most;   // degrees it may reach
        float least;  // degrees it must reach (the limit is not a tighter one)
    } cases[] = {
        {"swing about x, limited to 20", {0.0f, 0.0f, 3.0f}, 0.0f, 20.0f, 15.0f},
        {"swing about z, limited to 60", {3.0f, 0.0f, 0.0f}, 0.0f, 60.0f, 40.0f},
        {"twist to the low limit, 5", {0.0f, 0.0f, 0.0f}, 4.0f, 5.0f, 3.0f},
        {"twist to the high limit, 45", {0.0f, 0.0f, 0.0f}, -6.0f, 45.0f, 35.0f},
    };
    std::vector<Rigidbody*> bobs;
    loadScene("Shoulders", [&](engine::Scene&) {
        float x = 0.0f;
        for (const auto& c : cases) {
            Rigidbody& bob = makeBody(c.what, {x, 4.0f, 0.0f});
            auto& joint = bob.gameObject().AddComponent<engine::physics::CharacterJoint>();
            joint.setAnchor({0.0f, 1.0f, 0.0f});  // the pivot 1 m above
            joint.setAxis({0.0f, -1.0f, 0.0f});   // twist along the hanging limb
            joint.setSwingAxis({1.0f, 0.0f, 0.0f});
            joint.setLimits(-5.0f, 45.0f, 20.0f, 60.0f);
            bobs.push_back(&bob);
            x += 5.0f;
        }
    });
    step(1, kFixed);
    for (std::size_t i = 0; i < bobs.size(); ++i) {
        bobs[i]->setVelocity(cases[i].velocity);
        bobs[i]->setAngularVelocity({0.0f, cases[i].spin, 0.0f});
    }
    std::vector<float> reached(bobs.size(), 0.0f);
    for (int frame = 0; frame < 60; ++frame) {
        step(1, kFixed);
        for (std::size_t i = 0; i < bobs.size(); ++i) {
            const glm::vec3 pivot(5.0f * static_cast<float>(i), 5.0f, 0.0f);
            const glm::vec3 hanging = glm::normalize(bobs[i]->transform().position() - pivot);
            const float swing = glm::degrees(std::acos(std::clamp(-hanging.y, -1.0f, 1.0f)));
            const glm::quat q = bobs[i]->transform().rotation();
            const float twist = glm::degrees(2.0f * std::atan2(q.w < 0.0f ? -q.y : q.y, std::abs(q.w)));
            const float turned = cases[i].spin > 0.0f ? twist : -twist;
            reached[i] = std::max(reached[i], cases[i].spin == 0.0f ? swing : turned);
        }
    }
    for (std::size_t i = 0; i < bobs.size(); ++i) {
        // Limits give a few degrees before they hold.
        EXPECT_LT(reached[i], cases[i].most + 5.0f) << cases[i].what;
        EXPECT_GE(reached[i], cases[i].least) << cases[i].what;
    }
}

// Bad values are refused with one clear line each and the world goes on.
TEST_F(PhysicsBodyTest, BadInputIsRefusedWithAClearLineAndTheWorldKeepsStepping) {
    Rigidbody* ball = nullptr;
    Rigidbody* second = nullptr;
    loadScene("Bad", [&](engine::Scene&) {
        makeGround();
        ball = &makeBody("Ball", {0.0f, 5.0f, 0.0f});
        second = &ball->gameObject().AddComponent<Rigidbody>();
    });
    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_TRUE(log().containsError("'Ball' already has a Rigidbody"));
    EXPECT_FALSE(second->isSimulated());

    auto& box = ball->gameObject().AddComponent<BoxCollider>();
    box.setSize({1.0f, 0.0f, 1.0f});
    box.setSize({-1.0f, 1.0f, 1.0f});
    ball->gameObject().GetComponent<SphereCollider>()->setRadius(std::nanf(""));
    ball->AddForce({std::nanf(""), 0.0f, 0.0f}, ForceMode::Impulse);
    ball->setMass(-3.0f);
    Rigidbody& hanger = makeBody("Hanger", {5.0f, 5.0f, 0.0f});
    hanger.gameObject().AddComponent<engine::physics::CharacterJoint>().setConnectedBody(&hanger);
    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 7u);
    EXPECT_NE(errors[1].find("size.y must be a positive number, got 0"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("size.x must be a positive number, got -1"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("radius must be a positive number, got nan"), std::string::npos) << errors[3];
    EXPECT_NE(errors[4].find("AddForce (nan, 0.000000, 0.000000) is not a finite vector"), std::string::npos)
        << errors[4];
    EXPECT_NE(errors[5].find("mass must be a finite number above 0, got -3"), std::string::npos) << errors[5];
    EXPECT_NE(errors[6].find("can't connect its body to itself"), std::string::npos) << errors[6];

    advance(3.0, kFixed);
    EXPECT_EQ(box.size(), glm::vec3(1.0f));
    EXPECT_EQ(ball->mass(), 1.0f);
    const glm::vec3 p = ball->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "still falls and lands";
    EXPECT_EQ(errorLines().size(), 7u);
}

TEST_F(PhysicsBodyTest, WithoutABackendBodiesStayPutAndSaySoOnce) {
    shutDownRuntime();
    engine::Runtime bare;  // no physics given
    engine::GameObject& object = GameObject::Create("Lonely");
    object.transform().localPosition.y = 3.0f;
    object.AddComponent<SphereCollider>();
    object.AddComponent<Rigidbody>();
    GameObject::Create("Other").AddComponent<Rigidbody>();
    for (int i = 0; i < 10; ++i) bare.tick(kFixed);
    EXPECT_EQ(object.transform().position().y, 3.0f);
    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_TRUE(log().containsError("no physics backend"));
}

}  // namespace
