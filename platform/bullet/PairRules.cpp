#include "platform/bullet/PairRules.h"

#include <algorithm>

namespace platform::bullet {
namespace {

const BodyEntry& entryOfProxy(const BodyTable& bodies, const btBroadphaseProxy* proxy) {
    return entryOf(bodies, *static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// The broadphase pairs bodies whose boxes come within its slack; only those
// whose own boxes touch get contact work. A pair that has drifted apart drops
// its contact cache as well: Bullet wakes a sleeping body whenever a
// kinematic one has a cache with it, so a walker passing a fallen person
// would otherwise keep them awake. (Bullet builds its algorithms in its own
// pool, so one is ended the way the dispatcher ends them: destructor, then
// the pool's free.)
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy& a = *pair.m_pProxy0;
    const btBroadphaseProxy& b = *pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax)) {
        if (pair.m_algorithm != nullptr) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const BodyEntry& a = entryOfProxy(bodies_, proxy0);
    const BodyEntry& b = entryOfProxy(bodies_, proxy1);
    if (a.group != 0 && a.group == b.group) return false;
    if (a.trigger || b.trigger) return a.kind != BodyKind::Static || b.kind != BodyKind::Static;
    if (seenOnlyByTriggers(a) || seenOnlyByTriggers(b)) return false;
    return a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
}

ChainDispatcher::ChainDispatcher(btCollisionConfiguration* configuration, const BodyTable& bodies)
    : btCollisionDispatcher(configuration), bodies_(bodies) {
    setNearCallback(&nearCallback);
}

bool ChainDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    const auto a = static_cast<std::size_t>(body0->getUserIndex());
    const auto b = static_cast<std::size_t>(body1->getUserIndex());
    if (a < chains_.size() && b < chains_.size() && chains_[a] == chains_[b] && !bodies_.at(a).trigger &&
        !bodies_.at(b).trigger)
        return false;
    return btCollisionDispatcher::needsCollision(body0, body1);
}

std::uint32_t ChainDispatcher::root(std::uint32_t slot) {
    while (chains_[slot] != slot) slot = chains_[slot] = chains_[chains_[slot]];
    return slot;
}

void ChainDispatcher::findChains(const JointTable& joints, btOverlappingPairCache& pairs) {
    previousChains_.assign(chains_.begin(), chains_.end());
    chains_.resize(bodies_.capacity());
    for (std::size_t i = 0; i < chains_.size(); ++i) chains_[i] = static_cast<std::uint32_t>(i);
    joints.forEach([&](engine::physics::JointId, const JointEntry& joint) {
        if (joint.b.empty()) return;  // held to the world
        const std::uint32_t ra = root(joint.a.index);
        const std::uint32_t rb = root(joint.b.index);
        if (ra != rb) chains_[std::max(ra, rb)] = std::min(ra, rb);
    });
    for (std::size_t i = 0; i < chains_.size(); ++i) {
        chains_[i] = root(static_cast<std::uint32_t>(i));
        const bool changed = i >= previousChains_.size() || previousChains_[i] != chains_[i];
        if (!changed || !bodies_.liveAt(i)) continue;
        btRigidBody* body = bodies_.at(i).body.get();
        if (body != nullptr && body->getBroadphaseHandle() != nullptr)
            pairs.cleanProxyFromPairs(body->getBroadphaseHandle(), this);
    }
}

}  // namespace platform::bullet
