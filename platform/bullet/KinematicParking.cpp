#include "platform/bullet/KinematicParking.h"

#include <cmath>

#include "platform/bullet/BulletMath.h"

namespace platform::bullet {
namespace {

// Columns of the ground, not cubes: what the game moves stays within a few
// metres of the ground, so height would only multiply the cells to mark.
std::uint64_t cellKey(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

int cellOf(float v, float cell) { return static_cast<int>(std::floor(v / cell)); }

}  // namespace

// The cell holding `key` this step, or the unused one where it would go; the
// table is never more than half full, so there is always one.
KinematicParking::Cell& KinematicParking::slotFor(std::uint64_t key) {
    const std::size_t mask = cells_.size() - 1;
    for (auto slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 50) & mask;;
         slot = (slot + 1) & mask) {
        Cell& cell = cells_[slot];
        if (cell.first != generation_ || cell.second == key) return cell;
    }
}

bool KinematicParking::markCell(std::uint64_t key) {
    Cell& cell = slotFor(key);
    if (cell.first == generation_) return true;
    cell = {generation_, key};
    return ++marked_ < cells_.size() / 2;
}

void KinematicParking::takeLists(const BodyTable& bodies) {
    listsDirty_ = false;
    markers_.clear();
    parkables_.clear();
    for (std::size_t i = 0; i < bodies.capacity(); ++i) {
        if (!bodies.liveAt(i)) continue;
        const BodyEntry& entry = bodies.at(i);
        // Walking limbs stay parked for as long as they are kept out: they
        // need no look each step.
        if (parkable(entry) && !(keptOut(entry) && entry.parked)) {
            parkables_.push_back(static_cast<std::uint32_t>(i));
        } else if (entry.kind == BodyKind::Dynamic || entry.trigger) {
            markers_.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

bool KinematicParking::markReach(const BodyTable& bodies, float seconds) {
    for (const std::uint32_t slot : markers_) {
        const BodyEntry& entry = bodies.at(slot);
        // A sleeping body counts too: a kinematic one walking into it must be
        // in the world to wake it.
        btVector3 low, high;
        entry.shape->getAabb(entry.body->getWorldTransform(), low, high);
        const btVector3 reach =
            btVector3(1, 1, 1) * (1.0f + 2.0f * seconds * entry.body->getLinearVelocity().length());
        low -= reach;
        high += reach;
        const int x0 = cellOf(low.x(), kCell), x1 = cellOf(high.x(), kCell);
        const int z0 = cellOf(low.z(), kCell), z1 = cellOf(high.z(), kCell);
        const long long span = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
        if (span > 4096) return false;  // a huge trigger: nothing may sleep out of the world
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                if (!markCell(cellKey(x, z))) return false;
    }
    return true;
}

void KinematicParking::update(BodyTable& bodies, btDiscreteDynamicsWorld& world, float seconds) {
    if (listsDirty_) takeLists(bodies);
    ++generation_;
    marked_ = 0;
    const bool everything = !markReach(bodies, seconds);
    for (const std::uint32_t slot : parkables_) {
        BodyEntry& entry = bodies.at(slot);
        const glm::vec3 at =
            entry.parked ? entry.parkedNow.position : toGlm(entry.body->getWorldTransform().getOrigin());
        const bool near =
            !keptOut(entry) && (everything || cellMarked(cellKey(cellOf(at.x, kCell), cellOf(at.z, kCell))));
        if (near) {
            entry.quietSteps = 0;
            if (entry.parked) {
                takeParkedPoses(entry);
                entry.parked = false;
                world.addRigidBody(entry.body.get());
                settleActivation(entry);
            }
        } else if (!entry.parked && (keptOut(entry) || ++entry.quietSteps > kQuietSteps)) {
            world.removeRigidBody(entry.body.get());
            entry.parkedBefore = entry.parkedNow = poseOf(entry);
            entry.parked = true;
        }
    }
}

void KinematicParking::takeParkedPoses(BodyEntry& entry) {
    entry.body->setInterpolationWorldTransform(toBt(entry.parkedBefore) * shift(entry.centerOfMass));
    entry.body->setWorldTransform(toBt(entry.parkedNow) * shift(entry.centerOfMass));
}

}  // namespace platform::bullet
