// What every physics backend must do, driven through PhysicsBackend alone
// (no components, no runtime). A new backend is checked by adding its
// factory to the instantiation at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/physics/PhysicsBackend.h"
#include "platform/bullet/BulletPhysics.h"
#include "support/EngineFixture.h"

namespace stampede::test {
namespace {

using engine::physics::BodyDesc;
using engine::physics::BodyId;
using engine::physics::BodyKind;
using engine::physics::JointDesc;
using engine::physics::Overlap;
using engine::physics::PhysicsBackend;
using engine::physics::ShapeDesc;

using Factory = std::function<std::unique_ptr<PhysicsBackend>()>;

struct Backend {
    std::string name;
    Factory make;
};

constexpr float kStep = 0.02f;
const glm::quat kUpright{1.0f, 0.0f, 0.0f, 0.0f};

ShapeDesc sphere(float radius) {
    ShapeDesc shape;
    shape.type = ShapeDesc::Type::Sphere;
    shape.radius = radius;
    return shape;
}

ShapeDesc box(const glm::vec3& half) {
    ShapeDesc shape;
    shape.type = ShapeDesc::Type::Box;
    shape.halfExtents = half;
    return shape;
}

class PhysicsBackendContract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        engine::Logger::setStderrEnabled(false);
        backend_ = GetParam().make();
    }
    void TearDown() override { engine::Logger::setStderrEnabled(true); }

    BodyId body(BodyKind kind, const glm::vec3& at, const ShapeDesc& shape, bool trigger = false,
                bool gravity = true) {
        shapes_.push_back(std::make_unique<ShapeDesc>(shape));
        BodyDesc desc;
        desc.kind = kind;
        desc.trigger = trigger;
        desc.pose.position = at;
        desc.useGravity = gravity;
        desc.shapes = std::span<const ShapeDesc>(shapes_.back().get(), 1);
        return backend_->createBody(desc);
    }

    BodyId ground() { return body(BodyKind::Static, {0.0f, -0.5f, 0.0f}, box({50.0f, 0.5f, 50.0f})); }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) backend_->step(kStep);
    }

    std::vector<Overlap> overlaps() const {
        std::vector<Overlap> out;
        backend_->overlaps(out);
        return out;
    }

    static bool between(const Overlap& o, BodyId a, BodyId b) {
        return (o.a == a && o.b == b) || (o.a == b && o.b == a);
    }

    std::unique_ptr<PhysicsBackend> backend_;
    std::vector<std::unique_ptr<ShapeDesc>> shapes_;
    LogCapture log_;
};

// A body made, stepped and destroyed; its slot is taken by the next body,
// and the old handle then reaches neither the new body nor anything else.
TEST_P(PhysicsBackendContract, AStaleHandleIsReportedAndNeverReachesTheBodyInItsSlot) {
    const BodyId first = body(BodyKind::Dynamic, {0.0f, 5.0f, 0.0f}, sphere(0.5f), false, false);
    run(1);
    EXPECT_NEAR(backend_->pose(first).position.y, 5.0f, 1e-4f);
    backend_->destroyBody(first);

    const BodyId second = body(BodyKind::Dynamic, {3.0f, 5.0f, 0.0f}, sphere(0.5f), false, false);
    ASSERT_NE(first, second);
    EXPECT_EQ(first.index, second.index) << "the slot is reused, so only the generation tells them apart";
    log_.clear();

    backend_->setPose(first, {{100.0f, 0.0f, 0.0f}, kUpright});
    backend_->setVelocity(first, {0.0f, 50.0f, 0.0f});
    backend_->setKind(first, BodyKind::Static);
    backend_->destroyBody(first);
    run(5);
    EXPECT_NEAR(backend_->pose(second).position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(backend_->pose(second).position.y, 5.0f, 1e-4f);
    EXPECT_EQ(backend_->velocity(second), glm::vec3(0.0f));
    EXPECT_EQ(backend_->velocity(first), glm::vec3(0.0f));
    EXPECT_EQ(log_.errors().size(), 5u) << "each call with the stale handle says so";
    EXPECT_TRUE(log_.containsError("names nothing alive"));

    backend_->destroyJoint({});
    EXPECT_TRUE(log_.containsError("joint handle"));
}

// A dynamic body falls onto the ground and rests there; a kinematic one
// goes where it is put and ignores gravity; a static one never moves.
TEST_P(PhysicsBackendContract, KindsDecideWhatMovesABody) {
    ground();
    const BodyId falling = body(BodyKind::Dynamic, {0.0f, 3.0f, 0.0f}, sphere(0.5f));
    const BodyId carried = body(BodyKind::Kinematic, {5.0f, 3.0f, 0.0f}, sphere(0.5f));
    const BodyId fixed = body(BodyKind::Static, {10.0f, 3.0f, 0.0f}, sphere(0.5f));
    for (int i = 0; i < 100; ++i) {
        backend_->setPose(carried, {{5.0f + 0.01f * static_cast<float>(i), 3.0f, 0.0f}, kUpright});
        run(1);
    }
    EXPECT_NEAR(backend_->pose(falling).position.y, 0.5f, 0.05f);
    EXPECT_NEAR(backend_->pose(carried).position.x, 5.99f, 1e-4f);
    EXPECT_NEAR(backend_->pose(carried).position.y, 3.0f, 1e-5f);
    EXPECT_EQ(backend_->pose(fixed).position, glm::vec3(10.0f, 3.0f, 0.0f));
}

// Overlaps are reported for pairs with a trigger and at least one side that
// is not static, for every pairing of the three kinds.
TEST_P(PhysicsBackendContract, TriggerOverlapsFollowThePairTable) {
    const BodyKind kinds[] = {BodyKind::Static, BodyKind::Kinematic, BodyKind::Dynamic};
    struct Case {
        BodyKind kindA;
        bool triggerA;
        BodyKind kindB;
        bool triggerB;
        BodyId a;
        BodyId b;
    };
    std::vector<Case> cases;
    float x = 0.0f;
    for (int i = 0; i < 6; ++i) {
        for (int j = i; j < 6; ++j) {
            Case c{kinds[i / 2], i % 2 == 1, kinds[j / 2], j % 2 == 1, {}, {}};
            c.a = body(c.kindA, {x, 0.0f, 0.0f}, sphere(0.5f), c.triggerA, false);
            c.b = body(c.kindB, {x + 0.4f, 0.0f, 0.0f}, sphere(0.5f), c.triggerB, false);
            cases.push_back(c);
            x += 10.0f;
        }
    }
    run(3);
    const std::vector<Overlap> found = overlaps();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kindA)) + (c.triggerA ? " trigger" : " solid") +
                     " vs " + std::to_string(static_cast<int>(c.kindB)) +
                     (c.triggerB ? " trigger" : " solid"));
        const bool expected =
            (c.triggerA || c.triggerB) && (c.kindA != BodyKind::Static || c.kindB != BodyKind::Static);
        bool reported = false;
        for (const Overlap& o : found) reported = reported || between(o, c.a, c.b);
        EXPECT_EQ(reported, expected);
    }
}

// A trigger pushes nothing, and bodies of one group never meet.
TEST_P(PhysicsBackendContract, TriggersPushNothingAndAGroupNeverMeetsItself) {
    const BodyId trigger = body(BodyKind::Static, {0.0f, 0.0f, 0.0f}, sphere(1.0f), true);
    const BodyId ball = body(BodyKind::Dynamic, {0.5f, 0.0f, 0.0f}, sphere(0.5f), false, false);
    shapes_.push_back(std::make_unique<ShapeDesc>(sphere(0.5f)));
    BodyDesc grouped;
    grouped.kind = BodyKind::Kinematic;
    grouped.trigger = true;
    grouped.group = 7;
    grouped.pose.position = {20.0f, 0.0f, 0.0f};
    grouped.shapes = std::span<const ShapeDesc>(shapes_.back().get(), 1);
    const BodyId ownTrigger = backend_->createBody(grouped);
    grouped.kind = BodyKind::Dynamic;
    grouped.trigger = false;
    grouped.useGravity = false;
    const BodyId owner = backend_->createBody(grouped);
    run(10);
    EXPECT_NEAR(backend_->pose(ball).position.x, 0.5f, 1e-4f) << "not pushed out of the trigger";
    bool ballReported = false;
    bool groupReported = false;
    for (const Overlap& o : overlaps()) {
        ballReported = ballReported || between(o, trigger, ball);
        groupReported = groupReported || between(o, ownTrigger, owner);
    }
    EXPECT_TRUE(ballReported);
    EXPECT_FALSE(groupReported);
}

// A kinematic solid that does not push lets a dynamic body fall through it
// and is still found by a trigger; one that pushes holds the body up.
TEST_P(PhysicsBackendContract, AKinematicSolidThatDoesNotPushIsFoundOnlyByTriggers) {
    shapes_.push_back(std::make_unique<ShapeDesc>(box({1.0f, 0.25f, 1.0f})));
    BodyDesc shelf;
    shelf.kind = BodyKind::Kinematic;
    shelf.shapes = std::span<const ShapeDesc>(shapes_.back().get(), 1);
    shelf.pushesWhileKinematic = false;
    const BodyId ghost = backend_->createBody(shelf);
    shelf.pushesWhileKinematic = true;
    shelf.pose.position = {10.0f, 0.0f, 0.0f};
    backend_->createBody(shelf);
    const BodyId throughGhost = body(BodyKind::Dynamic, {0.0f, 1.0f, 0.0f}, sphere(0.3f));
    const BodyId onSolid = body(BodyKind::Dynamic, {10.0f, 1.0f, 0.0f}, sphere(0.3f));
    const BodyId trigger = body(BodyKind::Kinematic, {0.0f, 0.0f, 0.0f}, sphere(0.5f), true);
    run(60);
    EXPECT_LT(backend_->pose(throughGhost).position.y, -1.0f);
    EXPECT_NEAR(backend_->pose(onSolid).position.y, 0.55f, 0.05f);
    bool found = false;
    for (const Overlap& o : overlaps()) found = found || between(o, trigger, ghost);
    EXPECT_TRUE(found);
}

// A body hung from the world by a hinge swings on its circle and stays
// within the hinge's limits; two bodies joined by a joint do not push each
// other apart however they overlap.
TEST_P(PhysicsBackendContract, JointsHoldTheirBodiesWithinTheirLimits) {
    const BodyId bob = body(BodyKind::Dynamic, {1.0f, 5.0f, 0.0f}, sphere(0.2f));
    JointDesc hinge;
    hinge.type = JointDesc::Type::Hinge;
    hinge.a = bob;
    // Turning about z: the frame's x axis along the world's z.
    const glm::quat xToZ = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    hinge.frameA = {{-1.0f, 0.0f, 0.0f}, xToZ};
    hinge.frameB = {{0.0f, 5.0f, 0.0f}, xToZ};
    hinge.lowerTwist = glm::radians(-60.0f);
    hinge.upperTwist = glm::radians(60.0f);
    ASSERT_FALSE(backend_->createJoint(hinge).empty());

    const BodyId left = body(BodyKind::Dynamic, {20.0f, 5.0f, 0.0f}, sphere(0.5f), false, false);
    const BodyId right = body(BodyKind::Dynamic, {20.6f, 5.0f, 0.0f}, sphere(0.5f), false, false);
    JointDesc cone;
    cone.type = JointDesc::Type::Cone;
    cone.a = right;
    cone.b = left;
    cone.frameA = {{-0.3f, 0.0f, 0.0f}, kUpright};
    cone.frameB = {{0.3f, 0.0f, 0.0f}, kUpright};
    cone.lowerTwist = -0.3f;
    cone.upperTwist = 0.3f;
    cone.swing1 = cone.swing2 = 0.5f;
    ASSERT_FALSE(backend_->createJoint(cone).empty());

    float lowest = 10.0f;
    for (int i = 0; i < 150; ++i) {
        run(1);
        const glm::vec3 p = backend_->pose(bob).position;
        ASSERT_NEAR(glm::length(p - glm::vec3(0.0f, 5.0f, 0.0f)), 1.0f, 0.05f) << "step " << i;
        lowest = std::min(lowest, p.y);
    }
    EXPECT_GT(lowest, 5.0f - std::sin(glm::radians(60.0f)) - 0.05f);
    EXPECT_NEAR(glm::length(backend_->pose(right).position - backend_->pose(left).position), 0.6f, 0.02f);
}

// Destroying a body drops the joints that hold it: the partner falls free.
TEST_P(PhysicsBackendContract, DestroyingABodyDropsItsJoints) {
    const BodyId anchor = body(BodyKind::Dynamic, {0.0f, 5.0f, 0.0f}, sphere(0.2f), false, false);
    const BodyId hanging = body(BodyKind::Dynamic, {0.0f, 4.0f, 0.0f}, sphere(0.2f));
    JointDesc joint;
    joint.type = JointDesc::Type::Cone;
    joint.a = hanging;
    joint.b = anchor;
    joint.frameA = {{0.0f, 0.5f, 0.0f}, kUpright};
    joint.frameB = {{0.0f, -0.5f, 0.0f}, kUpright};
    joint.swing1 = joint.swing2 = 0.5f;
    const auto held = backend_->createJoint(joint);
    backend_->destroyBody(anchor);
    log_.clear();
    run(25);
    EXPECT_LT(backend_->pose(hanging).position.y, 3.0f);
    backend_->destroyJoint(held);
    EXPECT_TRUE(log_.containsError("joint handle")) << "the joint went with the body";
}

// A resting body falls asleep, a sleeping one can be woken and moves again,
// and a body put to sleep stops at once.
TEST_P(PhysicsBackendContract, RestingBodiesSleepAndWakeWhenAsked) {
    ground();
    const BodyId resting = body(BodyKind::Dynamic, {0.0f, 0.5f, 0.0f}, box(glm::vec3(0.5f)));
    run(150);
    EXPECT_TRUE(backend_->isSleeping(resting));
    backend_->setSleeping(resting, false);
    backend_->setVelocity(resting, {0.0f, 5.0f, 0.0f});
    run(5);
    EXPECT_FALSE(backend_->isSleeping(resting));
    EXPECT_GT(backend_->pose(resting).position.y, 0.6f);

    const BodyId thrown = body(BodyKind::Dynamic, {10.0f, 5.0f, 0.0f}, sphere(0.5f), false, false);
    backend_->setVelocity(thrown, {3.0f, 0.0f, 0.0f});
    backend_->setSleeping(thrown, true);
    run(10);
    EXPECT_TRUE(backend_->isSleeping(thrown));
    EXPECT_NEAR(backend_->pose(thrown).position.x, 10.0f, 1e-4f);
    EXPECT_FALSE(backend_->isSleeping(body(BodyKind::Kinematic, {20.0f, 0.0f, 0.0f}, sphere(0.5f))))
        << "only dynamic bodies sleep";
}

// A small body flung at a thin wall stops at it, however far it would move
// in one step.
TEST_P(PhysicsBackendContract, AFastSmallBodyNeverPassesThroughAThinWall) {
    for (const float speed : {10.0f, 40.0f, 120.0f}) {
        SCOPED_TRACE(speed);
        backend_ = GetParam().make();
        body(BodyKind::Static, {5.0f, 0.0f, 0.0f}, box({0.05f, 2.0f, 2.0f}));
        const BodyId pebble = body(BodyKind::Dynamic, {0.0f, 0.0f, 0.0f}, sphere(0.05f), false, false);
        backend_->setVelocity(pebble, {speed, 0.0f, 0.0f});
        run(50);
        EXPECT_LT(backend_->pose(pebble).position.x, 5.0f);
    }
}

// A resting static body moved by hand is met where it now stands.
TEST_P(PhysicsBackendContract, AStaticBodyMovedByHandIsMetWhereItNowStands) {
    const BodyId wall = body(BodyKind::Static, {100.0f, 0.0f, 0.0f}, box({0.5f, 2.0f, 2.0f}));
    run(10);
    backend_->setPose(wall, {{5.0f, 0.0f, 0.0f}, kUpright});
    const BodyId ball = body(BodyKind::Dynamic, {0.0f, 0.0f, 0.0f}, sphere(0.5f), false, false);
    backend_->setVelocity(ball, {5.0f, 0.0f, 0.0f});
    run(100);
    EXPECT_LT(backend_->pose(ball).position.x, 4.0f);
}

// The same bodies given the same calls end in the same poses, to the bit.
TEST_P(PhysicsBackendContract, TheSameCallsGiveTheSamePoses) {
    const auto simulate = [](PhysicsBackend& backend) {
        const ShapeDesc shapes[] = {box({50.0f, 0.5f, 50.0f}), sphere(0.3f), box({0.2f, 0.4f, 0.2f})};
        BodyDesc desc;
        desc.shapes = std::span<const ShapeDesc>(&shapes[0], 1);
        desc.pose.position = {0.0f, -0.5f, 0.0f};
        backend.createBody(desc);
        std::vector<BodyId> pile;
        for (int i = 0; i < 12; ++i) {
            desc.kind = BodyKind::Dynamic;
            desc.shapes = std::span<const ShapeDesc>(&shapes[1 + i % 2], 1);
            desc.pose.position = {0.1f * static_cast<float>(i % 3), 0.5f + 0.7f * static_cast<float>(i),
                                  0.0f};
            pile.push_back(backend.createBody(desc));
        }
        backend.setVelocity(pile[3], {2.0f, 0.0f, 1.0f});
        std::vector<glm::vec3> ends;
        for (int s = 0; s < 120; ++s) backend.step(kStep);
        for (const BodyId id : pile) ends.push_back(backend.pose(id).position);
        return ends;
    };
    const auto first = simulate(*backend_);
    const auto again = GetParam().make();
    EXPECT_EQ(first, simulate(*again));
}

INSTANTIATE_TEST_SUITE_P(Backends, PhysicsBackendContract,
                         ::testing::Values(Backend{"Bullet", [] { return platform::makeBulletPhysics(); }}),
                         [](const ::testing::TestParamInfo<Backend>& param) { return param.param.name; });

}  // namespace
}  // namespace stampede::test
