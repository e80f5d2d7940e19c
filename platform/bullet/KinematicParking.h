#pragma once

// The kinematic parking grid. A kinematic solid only ever meets dynamic
// bodies and triggers, and setting Bullet's transform of a body in its world
// costs more than the rest of a walking crowd's work. So a kinematic solid
// waits out of Bullet's world ("parked", its last two poses kept in its
// entry) until a dynamic body or a trigger comes within reach, and is parked
// again once nothing has neared it for a second. Reach is found on a grid of
// 2 m columns marked by what is dynamic or a trigger this step, in an
// open-addressing table reused from step to step.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/bullet/BodyEntry.h"

namespace platform::bullet {

class KinematicParking {
public:
    // Unparks what something may touch this step and parks what has been
    // quiet long enough.
    void update(BodyTable& bodies, btDiscreteDynamicsWorld& world, float seconds);
    // A body came, went or changed kind: the lists of who marks and who may
    // be parked are taken again at the next update.
    void bodiesChanged() { listsDirty_ = true; }

    // Hands a parked body's last two poses to Bullet, which reads its speed
    // from them.
    static void takeParkedPoses(BodyEntry& entry);

private:
    static constexpr float kCell = 2.0f;
    static constexpr std::size_t kMostCells = 1 << 14;
    static constexpr int kQuietSteps = 50;

    using Cell = std::pair<std::uint64_t, std::uint64_t>;  // (generation, key)

    // False when it stopped early: the table is half full or one body spans
    // too many cells, and then everything counts as near.
    bool markReach(const BodyTable& bodies, float seconds);
    void takeLists(const BodyTable& bodies);
    Cell& slotFor(std::uint64_t key);
    bool markCell(std::uint64_t key);
    bool cellMarked(std::uint64_t key) { return slotFor(key).first == generation_; }

    std::vector<Cell> cells_ = std::vector<Cell>(kMostCells);
    std::uint64_t generation_ = 0;
    std::size_t marked_ = 0;
    bool listsDirty_ = true;
    std::vector<std::uint32_t> markers_;    // slots of dynamic bodies and triggers
    std::vector<std::uint32_t> parkables_;  // slots of kinematic solids that may move in or out
};

}  // namespace platform::bullet
