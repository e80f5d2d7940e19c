#pragma once

// The world and its step: the Bullet backend behind engine::physics's
// PhysicsBackend. It owns Bullet's world and every body and joint it made,
// named by generation handles; shapes and mass come from BodyShapes.h, shared
// between bodies through ShapeLibrary.h, the pair rules from PairRules.h, the
// parking of kinematic solids from KinematicParking.h, Bullet's global
// settings from BulletSettings.h, and its continuous collision from
// SingleSweepWorld.h.

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/PhysicsBackend.h"
#include "platform/bullet/BodyEntry.h"
#include "platform/bullet/KinematicParking.h"
#include "platform/bullet/PairRules.h"
#include "platform/bullet/ShapeLibrary.h"
#include "platform/bullet/SingleSweepWorld.h"

namespace platform::bullet {

class BulletWorld final : public engine::physics::PhysicsBackend {
public:
    using BodyDesc = engine::physics::BodyDesc;
    using BodyId = engine::physics::BodyId;
    using JointDesc = engine::physics::JointDesc;
    using JointId = engine::physics::JointId;

    BulletWorld();
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    BodyId createBody(const BodyDesc& desc) override;
    void destroyBody(BodyId id) override;
    void setKind(BodyId id, BodyKind kind) override;
    void setMass(BodyId id, float mass) override;
    void setGravityEnabled(BodyId id, bool enabled) override;
    void setFreezeRotation(BodyId id, bool frozen) override;
    void setCollidesWhileKinematic(BodyId id, bool collides) override;
    void setPushesWhileKinematic(BodyId id, bool pushes) override;
    void setDamping(BodyId id, float linear, float angular) override;
    void setPose(BodyId id, const Pose& pose) override;
    Pose pose(BodyId id) const override;
    glm::vec3 velocity(BodyId id) const override;
    void setVelocity(BodyId id, const glm::vec3& velocity) override;
    glm::vec3 angularVelocity(BodyId id) const override;
    void setAngularVelocity(BodyId id, const glm::vec3& velocity) override;
    bool isSleeping(BodyId id) const override;
    void setSleeping(BodyId id, bool sleeping) override;
    JointId createJoint(const JointDesc& desc) override;
    void destroyJoint(JointId id) override;
    void setGravity(const glm::vec3& gravity) override;
    void step(float seconds) override;
    void overlaps(std::vector<engine::physics::Overlap>& out) const override;
    int contactCount() const override { return contacts_; }

private:
    // The live entry `id` names, or nothing after reporting the stale handle.
    BodyEntry* live(BodyId id, const char* where);
    const BodyEntry* live(BodyId id, const char* where) const;
    void dropJoint(JointId id);
    void collect();

    btDefaultCollisionConfiguration configuration_;
    ShapeLibrary shapes_;
    BodyTable bodies_;
    JointTable joints_;
    bool chainsDirty_ = false;
    ChainDispatcher dispatcher_{&configuration_, bodies_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    SingleSweepWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    PairFilter filter_{bodies_};
    KinematicParking parking_;
    std::vector<engine::physics::Overlap> overlaps_;
    int contacts_ = 0;
    float lastStep_ = 0.02f;
};

}  // namespace platform::bullet
