#pragma once

// Collision shapes shared by the bodies made of the same shapes. A level's
// people are built alike: each of their thousands of bodies carried its own
// copy of one of a dozen shapes, made at the load, freed one by one at the
// unload and read in every step from as many places in memory. Bullet only
// reads a body's shape, so bodies whose shape lists are equal take one.
// A shape no body holds any more goes when the library next sweeps, which it
// does each time it has doubled, so a collider resized every frame cannot
// fill it.
// docs/decisions.md, "Bodies made of the same shapes share one Bullet shape".

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/ObjectMemory.h"
#include "engine/physics/PhysicsBackend.h"

namespace platform::bullet {

// A shape with the parts a compound holds.
struct SharedShape {
    std::unique_ptr<btCollisionShape> shape;
    engine::ObjectVector<std::unique_ptr<btCollisionShape>> children;
};

class ShapeLibrary {
public:
    // The shape of `shapes`, made by `make` when no equal list has one.
    // The pointer keeps the shape, and a compound's parts, alive.
    template <class Make>
    std::shared_ptr<btCollisionShape> shapeFor(std::span<const engine::physics::ShapeDesc> shapes,
                                               Make&& make) {
        std::string key = keyOf(shapes);
        auto found = shapes_.find(key);
        if (found == shapes_.end()) {
            sweepIfGrown();
            found = shapes_.emplace(std::move(key), std::make_shared<SharedShape>(make())).first;
        }
        const std::shared_ptr<SharedShape>& shared = found->second;
        return {shared, shared->shape.get()};
    }

    // How many distinct shapes it keeps, held or waiting for the next sweep.
    std::size_t size() const { return shapes_.size(); }

private:
    static constexpr std::size_t kFirstSweep = 64;

    // Every field of every shape, bit for bit, in order.
    static std::string keyOf(std::span<const engine::physics::ShapeDesc> shapes);
    void sweepIfGrown();

    std::unordered_map<std::string, std::shared_ptr<SharedShape>> shapes_;
    std::size_t sweepAt_ = kFirstSweep;
};

}  // namespace platform::bullet
