#include "platform/bullet/CapsuleBoxContact.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::bullet {
namespace {

// The segment's point closest to a box centred at the origin, both in the
// box's frame, as a fraction of the way from `from` to `to`.
float closestOnSegmentToBox(const btVector3& from, const btVector3& to, const btVector3& halfExtents) {
    // The squared distance from the segment's point at t to the box is the
    // sum, over the axes the point lies beyond, of how far beyond: convex in
    // t, and a plain quadratic between the places where the point crosses a
    // face's plane. The least of each stretch's least is the answer.
    const btVector3 along = to - from;
    std::array<float, 8> cuts{0.0f, 1.0f};  // the ends, and the crossings between them
    std::size_t count = 2;
    for (int axis = 0; axis < 3; ++axis) {
        if (along[axis] == 0.0f) continue;
        for (const float side : {-1.0f, 1.0f}) {
            const float t = (side * halfExtents[axis] - from[axis]) / along[axis];
            if (t <= 0.0f || t >= 1.0f) continue;
            // Kept in order as they come: there are six at most.
            std::size_t at = count++;
            for (; cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
            cuts[at] = t;
        }
    }
    float best = 0.0f;
    float bestSquared = SIMD_INFINITY;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const float start = cuts[i];
        const float end = cuts[i + 1];
        const float middle = 0.5f * (start + end);
        // Along this stretch each axis is beyond one face or within both, so
        // distance² is a t² + b t + c summed over the axes it is beyond; its
        // least lies at -b / 2a, or at an end of the stretch.
        float a = 0.0f;
        float b = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            const float at = from[axis] + middle * along[axis];
            const float side = at > halfExtents[axis] ? 1.0f : at < -halfExtents[axis] ? -1.0f : 0.0f;
            if (side == 0.0f) continue;
            const float offset = side * from[axis] - halfExtents[axis];
            a += along[axis] * along[axis];
            b += 2.0f * offset * side * along[axis];
        }
        const float t = a > 0.0f ? std::clamp(-b / (2.0f * a), start, end) : start;
        const btVector3 point = from + t * along;
        const btVector3 outside(std::max(std::abs(point.x()) - halfExtents.x(), 0.0f),
                                std::max(std::abs(point.y()) - halfExtents.y(), 0.0f),
                                std::max(std::abs(point.z()) - halfExtents.z(), 0.0f));
        const float squared = outside.length2();
        if (squared < bestSquared) {
            bestSquared = squared;
            best = t;
        }
    }
    return best;
}

// Below this a segment counts as touching the box: no direction out of it.
constexpr float kTouching = 1e-6f;

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        bool boxFirst)
        : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(manifold), boxFirst_(boxFirst) {}

    ~CapsuleBoxAlgorithm() override {
        if (ownManifold_ && manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override {
        if (manifold_ == nullptr) {
            manifold_ =
                m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
            ownManifold_ = true;
        }
        result->setPersistentManifold(manifold_);
        const btCollisionObjectWrapper* capsuleWrap = boxFirst_ ? body1 : body0;
        const btCollisionObjectWrapper* boxWrap = boxFirst_ ? body0 : body1;
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btTransform& capsulePose = capsuleWrap->getWorldTransform();

        btVector3 tip(0, 0, 0);
        tip[capsule->getUpAxis()] = capsule->getHalfHeight();
        const btVector3 from = boxPose.invXform(capsulePose(-tip));
        const btVector3 to = boxPose.invXform(capsulePose(tip));
        const btVector3& halfExtents = box->getHalfExtentsWithMargin();
        const btVector3 nearest = from + closestOnSegmentToBox(from, to, halfExtents) * (to - from);
        const btVector3 onBox(std::clamp(nearest.x(), -halfExtents.x(), halfExtents.x()),
                              std::clamp(nearest.y(), -halfExtents.y(), halfExtents.y()),
                              std::clamp(nearest.z(), -halfExtents.z(), halfExtents.z()));
        const btVector3 gap = nearest - onBox;
        const float distance = gap.length();
        if (distance <= kTouching) {
            sunkIn(body0, body1, dispatchInfo, result);
        } else {
            // Bullet takes a contact as seen from the pair's second body: its
            // point, and the normal pointing away from it. Out of the box:
            const btVector3 normal = boxPose.getBasis() * (gap / distance);
            const float depth = distance - capsule->getRadius();
            if (boxFirst_) {
                const btVector3 onCapsule = boxPose(nearest) - normal * capsule->getRadius();
                result->addContactPoint(-normal, onCapsule, depth);
            } else {
                result->addContactPoint(normal, boxPose(onBox), depth);
            }
        }
        if (ownManifold_) result->refreshContactPoints();
    }

    // Fast bodies are swept by the world's own continuous collision.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ != nullptr && ownManifold_) manifolds.push_back(manifold_);
    }

private:
    // Bullet's own search, as its convex pairs run it, for a capsule sunk
    // deeper than its radius.
    void sunkIn(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                const btDispatcherInfo& dispatchInfo, btManifoldResult* result) const {
        const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
        const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depthSolver;
        btGjkPairDetector search(shape0, shape1, &simplex, &depthSolver);
        btGjkPairDetector::ClosestPointInput input;
        const float reach = shape0->getMargin() + shape1->getMargin() +
                            manifold_->getContactBreakingThreshold() +
                            result->m_closestPointDistanceThreshold;
        input.m_maximumDistanceSquared = reach * reach;
        input.m_transformA = body0->getWorldTransform();
        input.m_transformB = body1->getWorldTransform();
        search.getClosestPoints(input, *result, dispatchInfo.m_debugDraw);
    }

    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
    bool boxFirst_;
};

struct CapsuleBoxCreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit CapsuleBoxCreateFunc(bool boxFirst) { m_swapped = boxFirst; }

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
        return new (memory) CapsuleBoxAlgorithm(info.m_manifold, info, body0, body1, m_swapped);
    }
};

}  // namespace

void useCapsuleBoxContacts(btCollisionDispatcher& dispatcher) {
    static CapsuleBoxCreateFunc capsuleFirst(false);
    static CapsuleBoxCreateFunc boxFirst(true);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleFirst);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxFirst);
}

}  // namespace platform::bullet
