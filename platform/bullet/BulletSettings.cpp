#include "platform/bullet/BulletSettings.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <mutex>

namespace platform::bullet {

void applyLibrarySettings() {
    static std::once_flag once;
    std::call_once(once, [] { gDeactivationTime = 0.5f; });
}

}  // namespace platform::bullet
