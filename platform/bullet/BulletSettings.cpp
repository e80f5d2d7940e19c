#include "platform/bullet/BulletSettings.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <mutex>

namespace platform::bullet {

void applyLibrarySettings() {
    static std::once_flag once;
    std::call_once(once, [] { gDeactivationTime = 0.5f; });
}

void configureWorld(btDiscreteDynamicsWorld& world) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = kSolverIterations;
    world.setForceUpdateAllAabbs(false);
}

}  // namespace platform::bullet
