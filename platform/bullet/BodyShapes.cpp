#include "platform/bullet/BodyShapes.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "platform/bullet/BulletMath.h"

namespace platform::bullet {
namespace {

using engine::physics::ShapeDesc;

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& desc) {
    switch (desc.type) {
        case ShapeDesc::Type::Sphere:
            return std::make_unique<btSphereShape>(desc.radius);
        case ShapeDesc::Type::Capsule: {
            const float cylinder = std::max(0.0f, desc.height - 2.0f * desc.radius);
            if (desc.axis == 0) return std::make_unique<btCapsuleShapeX>(desc.radius, cylinder);
            if (desc.axis == 2) return std::make_unique<btCapsuleShapeZ>(desc.radius, cylinder);
            return std::make_unique<btCapsuleShape>(desc.radius, cylinder);
        }
        case ShapeDesc::Type::Box:
            break;
    }
    return std::make_unique<btBoxShape>(toBt(desc.halfExtents));
}

float volumeOf(const ShapeDesc& desc) {
    const float r = desc.radius;
    switch (desc.type) {
        case ShapeDesc::Type::Sphere:
            return 4.18879f * r * r * r;
        case ShapeDesc::Type::Capsule:
            return 4.18879f * r * r * r + 3.14159f * r * r * std::max(0.0f, desc.height - 2.0f * r);
        case ShapeDesc::Type::Box:
            break;
    }
    return 8.0f * desc.halfExtents.x * desc.halfExtents.y * desc.halfExtents.z;
}

float smallestExtent(const ShapeDesc& desc) {
    if (desc.type == ShapeDesc::Type::Box)
        return std::min({desc.halfExtents.x, desc.halfExtents.y, desc.halfExtents.z});
    return desc.radius;
}

// The body's shape around its centre of mass. One shape there goes in as it
// is: most bodies (limbs, triggers, walls) are one shape, and a compound
// around a single child only costs contact work.
SharedShape assemble(std::span<const ShapeDesc> shapes, const btVector3& centerOfMass) {
    SharedShape made;
    const bool single = shapes.size() == 1 && (toBt(shapes[0].center) - centerOfMass).length2() < 1e-12f &&
                        std::abs(shapes[0].rotation.w) > 1.0f - 1e-7f;
    if (shapes.empty()) {
        made.shape = std::make_unique<btEmptyShape>();
    } else if (single) {
        made.shape = makeShape(shapes[0]);
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(shapes.size()));
        for (const ShapeDesc& shape : shapes) {
            made.children.push_back(makeShape(shape));
            compound->addChildShape(btTransform(toBt(shape.rotation), toBt(shape.center) - centerOfMass),
                                    made.children.back().get());
        }
        made.shape = std::move(compound);
    }
    return made;
}

}  // namespace

void buildShape(std::span<const ShapeDesc> shapes, ShapeLibrary& library, BodyEntry& entry) {
    float volume = 0.0f;
    btVector3 weighted(0, 0, 0);
    float thinnest = 1e9f;
    for (const ShapeDesc& shape : shapes) {
        const float v = volumeOf(shape);
        volume += v;
        weighted += toBt(shape.center) * v;
        thinnest = std::min(thinnest, smallestExtent(shape));
    }
    if (volume > 0.0f) entry.centerOfMass = weighted / volume;
    entry.thinnest = shapes.empty() ? 0.0f : thinnest;
    entry.shape = library.shapeFor(shapes, [&] { return assemble(shapes, entry.centerOfMass); });
}

btVector3 inertiaOf(const BodyEntry& entry, float mass) {
    if (entry.shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
        return btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
    btVector3 inertia(0, 0, 0);
    entry.shape->calculateLocalInertia(mass, inertia);
    return inertia;
}

}  // namespace platform::bullet
