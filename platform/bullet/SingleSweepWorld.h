#pragma once

// Bullet's world with one continuous-collision sweep a step for each fast
// body instead of two. Bullet sweeps a body that moves more than its
// threshold once before solving, to give the solver a predictive contact at
// whatever it would pass through, and again after solving, to clamp its move
// at the first hit. The predictive contact already stops it there, so the
// second sweep finds nothing on nearly every step and is most of the cost of
// a flung ragdoll.
// docs/decisions.md, "A fast body is swept once a step, and only awake bodies' boxes are refreshed".

#include <btBulletDynamicsCommon.h>

namespace platform::bullet {

class SingleSweepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar timeStep) override {
        btDispatcherInfo& info = getDispatchInfo();
        info.m_useContinuous = false;
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        info.m_useContinuous = true;
    }
};

}  // namespace platform::bullet
