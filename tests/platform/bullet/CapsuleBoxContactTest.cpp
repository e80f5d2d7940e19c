// A capsule's contact with a box, found directly, against the contact
// Bullet's general convex search finds for the same pair: the same normal,
// depth and points, whichever of the two comes first in the pair, with the
// box turned, the capsule along any axis or inside a compound.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/bullet/CapsuleBoxContact.h"

namespace stampede::test {
namespace {

enum class Axis { X, Y, Z };

struct Case {
    std::string name;
    bool touches;  // within Bullet's contact distance, so the case shows something
    btVector3 boxHalfExtents;
    btTransform boxPose;
    Axis capsuleAxis;
    float radius;
    float height;  // between the caps' centres
    btTransform capsulePose;
    bool capsuleFirst = true;
    bool inCompound = false;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

struct Contact {
    btVector3 onA;
    btVector3 onB;
    btVector3 normalOnB;
    float depth;
    const btCollisionObject* a;
};

std::unique_ptr<btCapsuleShape> capsuleShape(Axis axis, float radius, float height) {
    switch (axis) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(radius, height);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, height);
        case Axis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(radius, height);
}

// The pair in a collision world of its own, one step of contacts found,
// directly or by Bullet's search: the deepest point, if any.
class Pair {
public:
    Pair(const Case& c, bool direct)
        : box_(c.boxHalfExtents), capsule_(capsuleShape(c.capsuleAxis, c.radius, c.height)) {
        if (direct) platform::bullet::useCapsuleBoxContacts(dispatcher_);
        boxObject_.setCollisionShape(&box_);
        boxObject_.setWorldTransform(c.boxPose);
        if (c.inCompound) {
            // Off the compound's centre, so the child's own place counts.
            const btTransform offset(btQuaternion(btVector3(0, 0, 1), 0.3f), btVector3(0.2f, -0.1f, 0.05f));
            compound_.addChildShape(offset, capsule_.get());
            capsuleObject_.setCollisionShape(&compound_);
            capsuleObject_.setWorldTransform(c.capsulePose * offset.inverse());
        } else {
            capsuleObject_.setCollisionShape(capsule_.get());
            capsuleObject_.setWorldTransform(c.capsulePose);
        }
        // The first one added is the first of the pair.
        world_.addCollisionObject(c.capsuleFirst ? &capsuleObject_ : &boxObject_);
        world_.addCollisionObject(c.capsuleFirst ? &boxObject_ : &capsuleObject_);
    }

    ~Pair() {
        world_.removeCollisionObject(&capsuleObject_);
        world_.removeCollisionObject(&boxObject_);
    }

    std::optional<Contact> deepest() {
        world_.performDiscreteCollisionDetection();
        std::optional<Contact> found;
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (found && found->depth <= point.getDistance()) continue;
                found = Contact{point.getPositionWorldOnA(), point.getPositionWorldOnB(),
                                point.m_normalWorldOnB, point.getDistance(), manifold->getBody0()};
            }
        }
        return found;
    }

    const btCollisionObject* capsuleObject() const { return &capsuleObject_; }

    // Whether the pair went to Bullet's general convex search.
    bool searchedByBullet() {
        btBroadphasePairArray& pairs = world_.getPairCache()->getOverlappingPairArray();
        return pairs.size() == 1 && dynamic_cast<btConvexConvexAlgorithm*>(pairs[0].m_algorithm) != nullptr;
    }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
    btBoxShape box_;
    std::unique_ptr<btCapsuleShape> capsule_;
    btCompoundShape compound_;
    btCollisionObject boxObject_;
    btCollisionObject capsuleObject_;
};

void expectNear(const btVector3& mine, const btVector3& bullets, float tolerance, const char* what) {
    EXPECT_NEAR(mine.x(), bullets.x(), tolerance) << what;
    EXPECT_NEAR(mine.y(), bullets.y(), tolerance) << what;
    EXPECT_NEAR(mine.z(), bullets.z(), tolerance) << what;
}

class CapsuleBoxContact : public testing::TestWithParam<Case> {};

TEST_P(CapsuleBoxContact, IsTheContactBulletsSearchFinds) {
    Pair direct(GetParam(), true);
    Pair searched(GetParam(), false);
    const std::optional<Contact> mine = direct.deepest();
    const std::optional<Contact> bullets = searched.deepest();
    ASSERT_EQ(bullets.has_value(), GetParam().touches);
    if (GetParam().touches && !GetParam().inCompound) {
        EXPECT_FALSE(direct.searchedByBullet());
        EXPECT_TRUE(searched.searchedByBullet());
    }
    ASSERT_EQ(mine.has_value(), bullets.has_value());
    if (!bullets) return;
    // Both name the bodies the same way round.
    EXPECT_EQ(mine->a == direct.capsuleObject(), bullets->a == searched.capsuleObject());
    // Bullet's search stops within its own tolerance of the exact answer.
    constexpr float kTolerance = 2e-4f;
    EXPECT_NEAR(mine->depth, bullets->depth, kTolerance);
    expectNear(mine->normalOnB, bullets->normalOnB, 1e-3f, "normal");
    expectNear(mine->onA, bullets->onA, kTolerance, "point on A");
    expectNear(mine->onB, bullets->onB, kTolerance, "point on B");
}

btTransform at(float x, float y, float z, const btQuaternion& turn = btQuaternion::getIdentity()) {
    return btTransform(turn, btVector3(x, y, z));
}

const btVector3 kGround(5.0f, 0.5f, 5.0f);
const btTransform kGroundPose = at(0, -0.5f, 0);
const btVector3 kTorso(0.2f, 0.3f, 0.12f);
const btTransform kTorsoPose = at(0.3f, 1.0f, 0, btQuaternion(btVector3(0, 1, 0), 0.6f));
const btVector3 kWall(0.2f, 2.0f, 4.0f);  // its face towards the limbs at x = 2.8
const btTransform kWallPose = at(3.0f, 2.0f, 0);
constexpr float kTilt = 0.35f;
const btQuaternion kTilted(btVector3(0, 0, 1), kTilt);
// A tilted limb's centre height that puts its lower cap `depth` into the ground.
float tiltedAt(float radius, float height, float depth) {
    return radius + 0.5f * height * std::cos(kTilt) + depth;
}

INSTANTIATE_TEST_SUITE_P(
    Bullet, CapsuleBoxContact,
    testing::Values(
        Case{"TiltedLimbIntoTheGround", true, kGround, kGroundPose, Axis::Y, 0.06f, 0.3f,
             at(0.4f, tiltedAt(0.06f, 0.3f, -0.01f), -0.2f, kTilted)},
        Case{"TheGroundFirst", true, kGround, kGroundPose, Axis::Y, 0.06f, 0.3f,
             at(0.4f, tiltedAt(0.06f, 0.3f, -0.01f), -0.2f, kTilted), false},
        // Standing on its cap half a centimetre above: a contact not yet touching.
        Case{"UprightJustAbove", true, kGround, kGroundPose, Axis::Y, 0.05f, 0.4f, at(1.0f, 0.255f, 2.0f)},
        Case{"FarAbove", false, kGround, kGroundPose, Axis::Y, 0.05f, 0.4f, at(1.0f, 1.5f, 2.0f)},
        // Beside a turned torso, lying along its own x and tilted, one end
        // 1 cm into the torso's side.
        Case{"LimbAlongXBesideATurnedTorso", true, kTorso, kTorsoPose, Axis::X, 0.05f, 0.25f,
             kTorsoPose* at(0.2f + 0.04f + 0.125f * std::cos(0.4f), 0.1f, 0.05f,
                            btQuaternion(btVector3(0, 0, 1), 0.4f))},
        // Lying along its own z, turned, 1 cm into a wall's face; the wall first.
        Case{"LimbAlongZAgainstAWall", true, kWall, kWallPose, Axis::Z, 0.07f, 0.3f,
             at(2.8f - 0.15f * std::sin(0.5f) - 0.06f, 0.8f, 1.0f, btQuaternion(btVector3(0, 1, 0), 0.5f)),
             false},
        Case{"PartOfACompound", true, kGround, kGroundPose, Axis::Y, 0.06f, 0.3f,
             at(-1.0f, tiltedAt(0.06f, 0.3f, -0.015f), 0.5f, kTilted), true, true},
        // Sunk deeper than its radius: Bullet's own search answers.
        Case{"SunkIntoTheGround", true, kGround, kGroundPose, Axis::Y, 0.06f, 0.3f,
             at(0.0f, 0.05f, 0.0f, kTilted)}),
    [](const testing::TestParamInfo<Case>& kind) { return kind.param.name; });

}  // namespace
}  // namespace stampede::test
