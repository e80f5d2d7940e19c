#pragma once

// Which pairs of bodies Bullet looks at, in two filters:
// - the pair filter, in the broadphase: a dynamic body meets everything; a
//   trigger meets whatever is not static when it is static itself; a body's
//   own triggers and colliders never meet. Static and kinematic solids skip
//   each other, so a walking crowd costs no contact work, and a kinematic
//   solid that does not push meets triggers only.
// - the chain filter, in the dispatcher: solid bodies held together by
//   joints, directly or through others, never meet. A ragdoll's resting
//   limbs touch each other all the time, and those contacts would fight the
//   joints and cost most of a fallen crowd's step. The chains are found by
//   union-find over the joints whenever a joint comes or goes.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "platform/bullet/BodyEntry.h"

namespace platform::bullet {

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const BodyTable& bodies) : bodies_(bodies) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const BodyTable& bodies_;
};

class ChainDispatcher final : public btCollisionDispatcher {
public:
    ChainDispatcher(btCollisionConfiguration* configuration, const BodyTable& bodies);

    // Finds the chains again; a body whose chain changed forgets the
    // contacts it had, so parts that were touching before they were joined
    // stop pushing each other.
    void findChains(const JointTable& joints, btOverlappingPairCache& pairs);

    // docs/decisions.md, "Bullet pairs kinematic triggers by our own filter".
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    std::uint32_t root(std::uint32_t slot);

    const BodyTable& bodies_;
    std::vector<std::uint32_t> chains_;  // by body slot: the first slot of its jointed chain
    std::vector<std::uint32_t> previousChains_;
};

}  // namespace platform::bullet
