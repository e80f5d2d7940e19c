#include "platform/bullet/BulletSettings.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <mutex>

#include "engine/ObjectMemory.h"
#include "platform/bullet/CapsuleBoxContact.h"

namespace platform::bullet {
namespace {

// Bullet frees without saying how much: each block carries its size.
struct alignas(16) BlockSize {
    std::size_t bytes;
};

void* allocateForBullet(std::size_t size) {
    const std::size_t bytes = size + sizeof(BlockSize);
    auto* header = static_cast<BlockSize*>(engine::allocateObject(bytes));
    header->bytes = bytes;
    return header + 1;
}

void freeForBullet(void* block) {
    if (block == nullptr) return;
    auto* header = static_cast<BlockSize*>(block) - 1;
    engine::freeObject(header, header->bytes);
}

// Before main: a block Bullet took from the general heap must never come
// back here, and the first world's own parts are made before any call of ours.
struct UseSceneMemory {
    UseSceneMemory() { btAlignedAllocSetCustom(allocateForBullet, freeForBullet); }
} useSceneMemory;

}  // namespace

void applyLibrarySettings() {
    static std::once_flag once;
    std::call_once(once, [] { gDeactivationTime = 0.5f; });
}

void configureWorld(btDiscreteDynamicsWorld& world) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = kSolverIterations;
    world.setForceUpdateAllAabbs(false);
    // Every world of ours is made with a collision dispatcher of Bullet's.
    useCapsuleBoxContacts(*static_cast<btCollisionDispatcher*>(world.getDispatcher()));
}

}  // namespace platform::bullet
