// Bodies made of equal shape lists share one Bullet shape; any difference in
// a list gets a shape of its own; a shape stays while a body holds it, and
// one no body holds goes once the library has grown.
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsBackend.h"
#include "platform/bullet/BodyEntry.h"
#include "platform/bullet/BodyShapes.h"
#include "platform/bullet/ShapeLibrary.h"

namespace stampede::test {
namespace {

using engine::physics::ShapeDesc;
using platform::bullet::BodyEntry;
using platform::bullet::ShapeLibrary;

ShapeDesc capsule(float radius = 0.06f, float height = 0.4f) {
    ShapeDesc shape;
    shape.type = ShapeDesc::Type::Capsule;
    shape.radius = radius;
    shape.height = height;
    return shape;
}

ShapeDesc box(glm::vec3 half) {
    ShapeDesc shape;
    shape.type = ShapeDesc::Type::Box;
    shape.halfExtents = half;
    return shape;
}

// An arm: the upper arm and the forearm fused below it.
std::vector<ShapeDesc> arm() {
    ShapeDesc upper = capsule(0.055f, 0.32f);
    upper.center = {0.0f, -0.16f, 0.0f};
    ShapeDesc lower = capsule(0.05f, 0.3f);
    lower.center = {0.0f, -0.47f, 0.0f};
    return {upper, lower};
}

std::shared_ptr<btCollisionShape> built(ShapeLibrary& library, const std::vector<ShapeDesc>& shapes,
                                        BodyEntry* entry = nullptr) {
    BodyEntry scratch;
    BodyEntry& made = entry != nullptr ? *entry : scratch;
    platform::bullet::buildShape(shapes, library, made);
    return made.shape;
}

TEST(ShapeLibrary, EqualListsShareAShapeAndAnyDifferenceGetsItsOwn) {
    ShapeLibrary library;
    const auto limb = built(library, {capsule()});
    EXPECT_EQ(built(library, {capsule()}), limb);
    const auto twoArms = std::make_pair(built(library, arm()), built(library, arm()));
    EXPECT_EQ(twoArms.first, twoArms.second);
    EXPECT_EQ(twoArms.first->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);

    ShapeDesc alongX = capsule();
    alongX.axis = 0;
    ShapeDesc turned = box({0.2f, 0.1f, 0.1f});
    turned.rotation = glm::normalize(glm::quat(0.9f, 0.0f, 0.43f, 0.0f));
    std::vector<ShapeDesc> longerForearm = arm();
    longerForearm[1].height = 0.31f;
    const std::vector<std::vector<ShapeDesc>> others = {
        {capsule(0.07f)}, {capsule(0.06f, 0.45f)}, {alongX}, {box({0.2f, 0.1f, 0.1f})},
        {turned},         longerForearm,           {},
    };
    std::vector<std::shared_ptr<btCollisionShape>> seen = {limb, twoArms.first};
    for (const auto& shapes : others) {
        const auto shape = built(library, shapes);
        for (const auto& earlier : seen) EXPECT_NE(shape, earlier) << "list " << seen.size() - 2;
        seen.push_back(shape);
    }
    EXPECT_EQ(seen[5]->getShapeType(), BOX_SHAPE_PROXYTYPE);
}

TEST(ShapeLibrary, AHeldShapeOutlivesTheSweepsAndUnheldOnesGo) {
    ShapeLibrary library;
    BodyEntry holder;
    const btCollisionShape* held = built(library, arm(), &holder).get();
    const auto* firstPart = static_cast<const btCompoundShape*>(held)->getChildShape(0);
    // Hundreds of one-off sizes, as a collider resized every frame makes.
    for (int i = 0; i < 1000; ++i) built(library, {capsule(0.01f + 0.001f * static_cast<float>(i))});
    EXPECT_LT(library.size(), 200u);
    // Still the same shape, its parts still there, and equal lists still get it.
    EXPECT_EQ(built(library, arm()).get(), held);
    EXPECT_EQ(static_cast<const btCompoundShape*>(held)->getChildShape(0), firstPart);
    EXPECT_FLOAT_EQ(static_cast<const btCapsuleShape*>(firstPart)->getRadius(), 0.055f);
    // Once nothing holds it, it goes like the rest.
    const std::weak_ptr<btCollisionShape> watched = holder.shape;
    holder.shape.reset();
    for (int i = 0; i < 1000; ++i) built(library, {capsule(2.0f + 0.001f * static_cast<float>(i))});
    EXPECT_TRUE(watched.expired());
    EXPECT_LT(library.size(), 200u);
}

}  // namespace
}  // namespace stampede::test
